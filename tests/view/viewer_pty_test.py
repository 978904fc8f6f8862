#!/usr/bin/python3
"""The real program in a pseudo-terminal: a new user opens the finished
return of a sample family in the viewer, looks at page 3 and page 14 with
the page prompt, and leaves the program.

usage: viewer_pty_test.py PROGRAM SAMPLES_DIR
"""
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "entry"))
from cover_pty_test import ENTER, Terminal  # noqa: E402


def main():
    program = os.path.abspath(sys.argv[1])
    sample = os.path.join(sys.argv[2], "family1_single_employee.json")
    folder = tempfile.mkdtemp(prefix="tribolex_viewer_pty_")
    subprocess.run([program, "import", folder, sample], check=True, stdout=subprocess.DEVNULL)
    subprocess.run([program, "calc", folder, "1", "--finish"], check=True,
                   stdout=subprocess.DEVNULL)
    term = Terminal(program, folder)
    try:
        term.wait_for("Pulse cualquier tecla")
        term.send([ENTER])
        term.wait_for("[1] Preparar Declaraciones")
        term.send(["1"])
        term.wait_for("FAMILIA ?")
        term.send(["1", ENTER])
        term.wait_for("[5] Visualizar Renta")
        term.send(["5"])
        term.wait_for("DECLARANTE?")
        term.send(["1"])
        term.wait_for("PAGINA ?")
        assert "->" in term.row(12), term.row(12)  # page 3 has data
        term.send(["3", ENTER])
        term.wait_for("VISUALIZANDO PAGINA 3")
        assert "30,000.00" in term.row(5), term.row(5)
        term.send([" "])
        term.wait_for("RENDIMIENTO NETO REDUCIDO DEL TRABAJO")
        term.send([" "])
        term.wait_for("PAGINA ?")
        term.send(["1", "4"])
        term.wait_for("MINIMO PERSONAL Y FAMILIAR")
        assert "5,550.00" in term.row(4), term.row(4)
        term.send([" "])
        term.wait_for("PAGINA ?")
        term.send(["-"])
        term.wait_for("DECLARANTE?")
        term.send(["-"])
        term.wait_for("[5] Visualizar Renta")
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
    shutil.rmtree(folder)
    print("ok")


if __name__ == "__main__":
    main()
