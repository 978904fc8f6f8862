#!/usr/bin/python3
"""The real program in a pseudo-terminal: a sample couple that files
jointly is finished from the family menu ("[4] Acabar Declaraciones"), the
joint quota is seen on screen and matches what is stored.

usage: finish_pty_test.py PROGRAM SAMPLE.json
"""
import json
import os
import shutil
import subprocess
import sys
import tempfile

import dbfread

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "entry"))
from cover_pty_test import ENTER, Terminal  # noqa: E402


def quota_text(value):
    """The quota as the screen shows it ("9999,999.99")."""
    return "{:>11}".format("{:,.2f}".format(value))


def main():
    program = os.path.abspath(sys.argv[1])
    sample = os.path.abspath(sys.argv[2])
    family = json.load(open(sample))["family"]
    folder = tempfile.mkdtemp(prefix="tribolex_finish_pty_")
    subprocess.run([program, "import", folder, sample], check=True, stdout=subprocess.DEVNULL)
    term = Terminal(program, folder)
    try:
        term.wait_for("Pulse cualquier tecla")
        term.send([ENTER])
        term.wait_for("[1] Preparar Declaraciones")
        term.send(["1"])
        term.wait_for("FAMILIA ?")
        term.send(list(str(family)) + [ENTER])
        term.wait_for("[4] Acabar Declaraciones")
        term.send(["4"])
        term.wait_for("[C] Conjunta")
        joint_row = term.row(11)
        assert "DECLARACION CONJUNTA" in joint_row, term.text()
        term.send(["C"])
        term.wait_for("FRACCIONAR 0" if "-" not in joint_row[45:56] else "DEVOLUCION 0")
        term.send(["-"])
        term.wait_for("CORRECTO ?")
        term.send([" "])
        term.wait_for("DECLARANTE?")
        term.send(["-"])
        term.wait_for("IMPRIMIR ?")
        term.send(["-"])
        term.wait_for("[4] Acabar Declaraciones")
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

    header = [r for r in dbfread.DBF(os.path.join(folder, "LISTA17.DBF"), encoding="cp850",
                                     char_decode_errors="replace")
              if r["RENTANUM"] == family and r["DECLANUM"] == 0][0]
    assert header["ELEDECLAR"] == "C", header["ELEDECLAR"]
    assert header["FRACCIONAR"] == "-", header["FRACCIONAR"]
    assert header["CARACTER"].strip() == "", header["CARACTER"]
    assert joint_row[45:56] == quota_text(header["CUOTA"]), (joint_row, header["CUOTA"])
    shutil.rmtree(folder)
    print("ok")


if __name__ == "__main__":
    main()
