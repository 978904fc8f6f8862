#!/usr/bin/python3
"""The real program in a pseudo-terminal: a new user enters a rented flat
with its expenses and a bar under modules, leaves each section and finds
the totals again; the records are read back with dbfread.

usage: capital_pty_test.py PROGRAM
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

# Rented flat: rental income 500.00, 100.00 pending from 2013, 450.00 of
# interest in 2017, taxes 20.00.
FLAT = (["+", ENTER] + list("REF123") + [ENTER] + list("PISO CENTRO") + [ENTER, ENTER, ENTER]
        + ["1", "1", "1", "0", ENTER, ENTER] + list("500.") + [ENTER]
        + list("100.") + [ENTER, ENTER, ENTER, ENTER] + list("450.") + [ENTER]
        + list("20.") + [ENTER] * 6 + [ENTER] * 5 + [" "])

# Bar 673.2: one salaried person, one not, 10 kW.
BAR = (["+"] + list("BAR PEPE") + [ENTER] + list("6732") + [ENTER, ENTER, ENTER]
       + ["1", ENTER, ENTER, "1", ENTER, ENTER, "1", "0", ENTER, ENTER, PGDN, PGDN, PGDN, PGDN, " "])


def main():
    program = os.path.abspath(sys.argv[1])
    folder = imported_folder(program, FAMILY, "tribolex_capital_pty_")
    term = Terminal(program, folder)
    try:
        open_family(term, 7)
        term.wait_for("[2] Datos de Renta")
        term.send(["2"])
        term.wait_for("DATOS DE RENTA")
        term.send(["C", ENTER])
        term.wait_for("DECLARANTE?")
        term.send(["1"])
        term.wait_for("NINGUNO")
        term.send(FLAT)
        term.wait_for("RESUMEN DE TODOS")
        term.send(["-"])
        term.wait_for("DECLARANTE?")
        term.send(["1"])
        term.wait_for("RESUMEN DE TODOS")
        assert "500.00" in term.row(12), term.row(12)
        assert "50.00" in term.row(14), term.row(14)
        assert "-20.00" in term.row(20), term.row(20)
        term.send(["-", "-"])
        term.wait_for("Marcar Datos")
        term.send(["E", "4", ENTER])
        term.wait_for("DECLARANTE?")
        term.send(["1"])
        term.wait_for("NINGUNO")
        term.send(BAR)
        term.wait_for("RESUMEN DE TODOS")
        term.send(["-"])
        term.wait_for("DECLARANTE?")
        term.send(["1"])
        term.wait_for("RESUMEN DE TODOS")
        # 1,643.93 + 11,413.08 + 944.80 = 14,001.81; less 5 %: 13,301.72
        assert "14,001.81" in term.row(20), term.row(20)
        assert "13,301.72" in term.row(18), term.row(18)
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
    # B: rental income, net rental income, pending interest; D4: the season
    # index (1), the net yield of the modules.
    got = [(r["APARTADO"].strip(), r["TEXTO"][:33].rstrip(), r["VALOR9"], r["VALOR19"],
            r["VALOR22"]) for r in elements]
    assert got == [("B", "P REF123              PISO CENTRO", 500, -20, 100),
                   ("D4", "BAR PEPE                   673.2", 1, 0, 14001.81)], got
    shutil.rmtree(folder)
    print("ok")


if __name__ == "__main__":
    main()
