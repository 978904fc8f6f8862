#!/usr/bin/python3
"""The real program in a pseudo-terminal: two payers entered for a
declarant; the declarant is left and chosen again and the totals of both
payers are shown; the records are read back with dbfread.

usage: income_pty_test.py PROGRAM
"""
import os
import shutil
import sys

import dbfread

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from cover_pty_test import ENTER, PGDN, imported_folder, open_family, Terminal  # noqa: E402

FAMILY = {
    "family": 7,
    "records": [
        {"DECLANUM": 0, "DECLANOM": "GARCIA PEREZ JUAN", "ELEDECLAR": "0",
         "PATIMPRES": "0 ", "RENIMPRES": "- ", "COMUNIDAD": 12},
        {"DECLANUM": 1, "DECLANOM": "GARCIA PEREZ JUAN", "COMUNIDAD": 12},
    ],
    "elements": [],
}


def payer(name, withholding, gross):
    return (["+"] + list(name) + [ENTER, ENTER, ENTER] + list(withholding) + [ENTER]
            + list(gross) + [ENTER, PGDN, PGDN, PGDN, " "])


def main():
    program = os.path.abspath(sys.argv[1])
    folder = imported_folder(program, FAMILY, "tribolex_income_pty_")
    term = Terminal(program, folder)
    try:
        open_family(term, 7)
        term.wait_for("[2] Datos de Renta")
        term.send(["2"])
        term.wait_for("DATOS DE RENTA")
        term.send(["A", ENTER])
        term.wait_for("DECLARANTE?")
        term.send(["1"])
        term.wait_for("NINGUNO")
        term.send(payer("EMPRESA UNO", "150.", "1000."))
        term.wait_for("RESUMEN DE TODOS")
        term.send(payer("EMPRESA DOS", "50.", "2500."))
        term.wait_for("3,500.00")
        term.send(["-"])
        term.wait_for("DECLARANTE?")
        term.send(["1"])
        term.wait_for("RESUMEN DE TODOS")
        assert "200.00" in term.row(8) and "3,500.00" in term.row(8), term.row(8)
        assert "3,500.00" in term.row(21), term.row(21)
        term.send(["-", "-"])
        term.wait_for("Marcar Datos")
        term.send(["-"])
        term.wait_for("[2] Datos de Renta")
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

    elements = [r for r in dbfread.DBF(os.path.join(folder, "RENTA17.DBF"), encoding="cp850")
                if r["RENTANUM"] == 7]
    assert [(r["ELEMENTO"], r["TEXTO"].strip(), r["VALOR2"], r["VALOR4"]) for r in elements] == [
        (1, "EMPRESA UNO", 150, 1000), (2, "EMPRESA DOS", 50, 2500)], elements
    assert all(r["APARTADO"].strip() == "A" and r["DECLANUM"] == 1 for r in elements)
    header = [r for r in dbfread.DBF(os.path.join(folder, "LISTA17.DBF"), encoding="cp850",
                                     char_decode_errors="replace")
              if r["RENTANUM"] == 7 and r["DECLANUM"] == 0][0]
    # Income data activated and pending; the wealth data stay not activated
    # since no element carries a wealth key.
    assert header["ELEDECLAR"].strip() == "", header["ELEDECLAR"]
    assert header["PATIMPRES"].strip() == "0", header["PATIMPRES"]
    shutil.rmtree(folder)
    print("ok")


if __name__ == "__main__":
    main()
