#!/usr/bin/python3
"""The real program in a pseudo-terminal: a new user types the gross wages
of a payer the Spanish way, 1234,56, sees 1,234.56 on the form, and the
record holds 1234.56 (not 123456).

usage: amounts_pty_test.py PROGRAM
"""
import os
import shutil
import sys

import dbfread

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from cover_pty_test import ENTER, PGDN, imported_folder, open_family, Terminal  # noqa: E402

FAMILY = {
    "family": 8,
    "records": [
        {"DECLANUM": 0, "DECLANOM": "SANZ MORA ELENA", "ELEDECLAR": "0",
         "PATIMPRES": "0 ", "RENIMPRES": "- ", "COMUNIDAD": 12},
        {"DECLANUM": 1, "DECLANOM": "SANZ MORA ELENA", "COMUNIDAD": 12},
    ],
    "elements": [],
}


def main():
    program = os.path.abspath(sys.argv[1])
    folder = imported_folder(program, FAMILY, "tribolex_amounts_pty_")
    term = Terminal(program, folder)
    try:
        open_family(term, 8)
        term.wait_for("[2] Datos de Renta")
        term.send(["2"])
        term.wait_for("DATOS DE RENTA")
        term.send(["A", ENTER])
        term.wait_for("DECLARANTE?")
        term.send(["1"])
        term.wait_for("NINGUNO")
        # A new payer: name, then the withholding and the gross wages typed
        # with a decimal comma, as the numeric keypad gives it (two decimals
        # fill the field, which moves on by itself).
        term.send(["+"] + list("TALLERES NORTE") + [ENTER, ENTER, ENTER]
                  + list("150,25") + list("1234,56"))
        term.wait_for("1,234.56")
        assert "150.25" in term.text(), term.text()
        assert "123,456.00" not in term.text(), term.text()
        term.send([PGDN, PGDN, PGDN, " "])
        term.wait_for("RESUMEN DE TODOS")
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
                if r["RENTANUM"] == 8]
    assert [(r["TEXTO"].strip(), r["VALOR2"], r["VALOR4"]) for r in elements] == [
        ("TALLERES NORTE", 150.25, 1234.56)], elements
    shutil.rmtree(folder)
    print("ok")


if __name__ == "__main__":
    main()
