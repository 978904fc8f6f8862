#!/usr/bin/python3
"""The real program in a pseudo-terminal: the user of an employee's family
enters a recurring gift, a regional deduction of the family's community
(Madrid), a sale of shares with a gain and a pension-plan contribution; the
income menu marks the four sections and the return computed by the batch
command changes as each of them says.

usage: gains_pty_test.py PROGRAM SAMPLE_JSON
"""
import json
import os
import shutil
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from cover_pty_test import ENTER, imported_folder, open_family, Terminal  # noqa: E402
from deductions_pty_test import GIFT, PLAN, result  # noqa: E402

# Madrid's form: description, lessor's NIF, rents and their deduction, then
# the community's lines; 150.00 on the first line.
REGIONAL = (["+"] + list("ALQUILER") + [ENTER] * 4 + list("150.") + [ENTER] * 11
            + [" "])
# Listed shares bought on 01-03-2015 and sold on 10-03-2017 for 10000.00,
# cost 4000.00: a gain of 6000.00 with no transitional reduction.
SHARES = (["+"] + list("ACCIONES") + [ENTER, "0", ENTER, ENTER] + list("010315100317")
          + [ENTER, ENTER] + list("10000.") + [ENTER, ENTER] + list("4000.")
          + [ENTER] * 12 + [" "])

# Menu option, keys, a total the section shows, and the (row, column) of
# the section's mark on the income menu.
SECTIONS = (("OD", GIFT, "460.00", (18, 38)),
            ("DA", REGIONAL, "150.00", (20, 38)),
            ("G2", SHARES, "6,000.00", (9, 38)),
            ("I1", PLAN, "2,000.00", (12, 38)))


def main():
    program = os.path.abspath(sys.argv[1])
    sample = json.load(open(sys.argv[2]))
    family = sample["family"]
    folder = imported_folder(program, sample, "tribolex_gains_pty_")
    before = result(program, folder, family)
    term = Terminal(program, folder)
    try:
        open_family(term, family)
        term.wait_for("[2] Datos de Renta")
        term.send(["2"])
        term.wait_for("DATOS DE RENTA")
        for option, keys, total, _ in SECTIONS:
            term.send(list(option) + [ENTER])
            term.wait_for("DECLARANTE?")
            term.send(["1"])
            term.wait_for("NINGUNO")
            term.send(keys)
            term.wait_for("RESUMEN DE TODOS")
            assert total in term.text(), term.text()
            term.send(["-", "-"])
            term.wait_for("Marcar Datos")
        term.send(["."])
        term.pump(1.0)
        for option, _, _, (row, column) in SECTIONS:
            assert term.row(row)[column:column + 2] == "->", (option, term.text())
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
    after = result(program, folder, family)
    slots_before, slots_after = before["A_LIQUI"], after["A_LIQUI"]
    # The gain joins the savings base; the gift and the community's line are
    # deducted; the contribution lowers the general base.
    assert slots_after["93"] == slots_before["93"] + 6000, (slots_before["93"], slots_after["93"])
    assert slots_after["67"] > slots_before["67"], (slots_before["67"], slots_after["67"])
    assert slots_after["90"] == slots_before["90"] + 150, (slots_before["90"], slots_after["90"])
    assert slots_after["220"] < slots_before["220"], (slots_before["220"], slots_after["220"])
    shutil.rmtree(folder)
    print("ok")


if __name__ == "__main__":
    main()
