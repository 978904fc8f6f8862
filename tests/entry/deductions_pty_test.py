#!/usr/bin/python3
"""The real program in a pseudo-terminal: an employee's family enters a
recurring gift and a pension-plan contribution, and the return computed by
the batch command changes as the two deductions say.

usage: deductions_pty_test.py PROGRAM SAMPLE_JSON
"""
import json
import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from cover_pty_test import ENTER, imported_folder, open_family, Terminal  # noqa: E402

ESC = "\x1b"

# Gifts of 1000.00 flagged recurring (40 %): 150 x 80 % + 850 x 40 % = 460.00.
GIFT = (["+"] + list("DONATIVO") + [ENTER] * 5 + [ENTER] * 2 + [ENTER] * 9
        + list("40.") + [ENTER] + list("1000.") + [ENTER, ENTER, ENTER, " "])
# A contribution of 2000.00 to the general plan, no excesses.
PLAN = (["+"] + list("PLAN") + [ENTER, ENTER] + list("2000.") + [ENTER, ESC]
        + [ENTER, ESC, ENTER] + [ENTER, ESC] * 4 + [" "])


def result(program, folder, family):
    out = subprocess.run([program, "calc", folder, str(family)], check=True,
                         capture_output=True, text=True).stdout
    return json.loads(out)


def main():
    program = os.path.abspath(sys.argv[1])
    sample = json.load(open(sys.argv[2]))
    family = sample["family"]
    folder = imported_folder(program, sample, "tribolex_deductions_pty_")
    before = result(program, folder, family)
    term = Terminal(program, folder)
    try:
        open_family(term, family)
        term.wait_for("[2] Datos de Renta")
        term.send(["2"])
        term.wait_for("DATOS DE RENTA")
        for option, keys, total in (("OD", GIFT, "460.00"), ("I1", PLAN, "2,000.00")):
            term.send(list(option) + [ENTER])
            term.wait_for("DECLARANTE?")
            term.send(["1"])
            term.wait_for("NINGUNO")
            term.send(keys)
            term.wait_for("RESUMEN DE TODOS")
            assert total in term.text(), term.text()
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
    after = result(program, folder, family)
    slots_before, slots_after = before["A_LIQUI"], after["A_LIQUI"]
    assert slots_after["67"] > slots_before["67"], (slots_before["67"], slots_after["67"])
    assert slots_after["220"] < slots_before["220"], (slots_before["220"], slots_after["220"])
    shutil.rmtree(folder)
    print("ok")


if __name__ == "__main__":
    main()
