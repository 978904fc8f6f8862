#!/usr/bin/python3
"""The real program in a pseudo-terminal: a new user enters a flat (the
habitual dwelling), an account and listed shares in the wealth menu; the
items are read back with dbfread and the wealth tax is finished with the
batch command.

usage: wealth_pty_test.py PROGRAM
"""
import json
import os
import shutil
import subprocess
import sys

import dbfread

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from cover_pty_test import ENTER, imported_folder, open_family, Terminal  # noqa: E402

FAMILY = {
    "family": 7,
    "records": [
        {"DECLANUM": 0, "DECLANOM": "GARCIA PEREZ JUAN", "ELEDECLAR": "0",
         "PATIMPRES": "0 ", "COMUNIDAD": 13},
        {"DECLANUM": 1, "DECLANOM": "GARCIA PEREZ JUAN", "COMUNIDAD": 13},
    ],
    "elements": [],
}


def enter_key(term, key, title, fields):
    """One item of `key` for declarant 1, then "-" and a blank to save."""
    term.send(list(key))
    term.wait_for(title)
    term.send(["1"])
    term.wait_for("En blanco borra.")
    term.send(fields + ["-"])
    term.wait_for("CORRECTO ?")
    term.send([ENTER])
    term.wait_for("DECLARANTE?")
    term.send(["-"])
    term.wait_for("Marcar Datos")


def main():
    program = os.path.abspath(sys.argv[1])
    folder = imported_folder(program, FAMILY, "tribolex_wealth_pty_")
    term = Terminal(program, folder)
    try:
        open_family(term, 7)
        term.wait_for("[3] Datos de Patrimonio")
        term.send(["3"])
        term.wait_for("Marcar Datos")
        enter_key(term, "A ", "NATURALEZA URBANA",
                  ["P", "H"] + list("1234567890ABCDEFGHIJ") + list("PISO CENTRO") + [ENTER]
                  + list("800000") + [ENTER])
        enter_key(term, "E ", "CUENTAS CORRIENTES",
                  list("BANCO") + [ENTER] + list("ES12") + [ENTER] + list("1500000") + [ENTER])
        enter_key(term, "G1", "FONDOS INVERS. NEGOCIABLES",
                  list("ACCIONES IBEX") + [ENTER] + list("900000") + [ENTER])
        term.send(["."])
        term.pump(0.5)
        for row in (8, 13, 16):  # A, E, G1 marked
            assert term.row(row)[1:3] == "->", (row, term.row(row))
        term.send(["-", " "])
        term.wait_for("[3] Datos de Patrimonio")
        term.send(["-"])
        term.wait_for("FAMILIA ?")
        term.send(["-"])
        term.wait_for("[6] Utilidades Despacho")
        term.send(["-"])
        term.wait_for("SEGURO ?")
        term.send(["+"])
        term.pump(1.0)
    finally:
        term.close()

    items = [(r["CLAVE"], r["TEXTO"].rstrip(), r["VALOR"], r["APARTADO"].strip())
             for r in dbfread.DBF(os.path.join(folder, "RENTA17.DBF"), encoding="cp850")
             if r["RENTANUM"] == 7]
    assert items == [
        ("A", "PH1234567890ABCDEFGHIJPISO CENTRO", 800000, ""),
        ("D", "BANCO" + " " * 33 + "ES12", 1500000, ""),
        ("F1", "ACCIONES IBEX", 900000, ""),
    ], items

    # 800,000 less the 300,000 of the dwelling, 1,500,000 and 900,000, less
    # 700,000: 2,200,000 at Murcia's scale, 10,228.03 + 863,000.49 x 1.56 %
    # = 23,690.84; no income: 80 % of it off, 4,738.17 to pay.
    out = subprocess.run([program, "wealth", folder, "7", "--finish"], check=True,
                         capture_output=True, text=True).stdout
    result = json.loads(out)
    assert str(result["MCUOINT"]) == "23690.84", out
    assert str(result["MCUOING"]) == "4738.17", out
    shutil.rmtree(folder)
    print("ok")


if __name__ == "__main__":
    main()
