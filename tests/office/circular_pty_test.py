#!/usr/bin/python3
"""The real program in a pseudo-terminal: a new user of the office
utilities writes a short circular in the editor, prints a test copy, then
prints the circular for the office's client, both to text files.

usage: circular_pty_test.py PROGRAM SAMPLE.json
"""
import json
import os
import shutil
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "entry"))
from cover_pty_test import (ENTER, Terminal, imported_folder, leave_program,  # noqa: E402
                            main_menu)

CTRL_W = "\x17"
UP, HOME = "\x1bOA", "\x1bOH"  # xterm in keypad mode


def read(folder, name):
    with open(os.path.join(folder, name), encoding="cp850") as f:
        return f.read()


def main():
    program = os.path.abspath(sys.argv[1])
    family = json.load(open(os.path.abspath(sys.argv[2])))
    client = family["records"][1]["DECLANOM"]
    folder = imported_folder(program, family, "tribolex_circular_pty_")
    # The text files open in a viewer that returns at once.
    os.environ["VISUAL"] = "/bin/true"
    term = Terminal(program, folder)
    try:
        main_menu(term)
        term.send(["6"])
        term.wait_for("[3] Editar Circulares")
        term.send(["3"])
        term.wait_for("Nombre del Texto a Editar")
        term.send(list("AVISO") + [ENTER])
        term.wait_for("NO ESTA CREADA")
        term.send(["+"])
        term.wait_for("EDITAR CIRCULAR : AVISO.TXT")
        term.send(list("Estimado cliente:") + [ENTER, ENTER] + list("Le esperamos.")
                  + [UP, UP, HOME] + list("X"))
        term.wait_for("XEstimado cliente:")
        term.send(["\x7f"])  # Backspace takes the "X" back
        term.wait_for("\u2551Estimado cliente:")
        term.send([CTRL_W])
        term.wait_for("Guardar Texto")
        term.send(["+", "+"])
        term.wait_for("PREPARE LA IMPRESORA")
        term.send([" "])
        term.wait_for("[7] Imprimir Etiquetas")
        term.send(["6"])
        term.wait_for("Nombre de la Circular")
        term.send(list("AVISO") + [ENTER])
        term.wait_for("SELECCIONAR POR FACTURAS")
        term.send(["-"])
        term.wait_for("Desde el Cliente")
        term.send([ENTER, ENTER, "-", "+", "+"])
        term.wait_for("PREPARE LA IMPRESORA")
        term.send([" "])
        term.wait_for("[7] Imprimir Etiquetas")
        term.send(["-"])
        term.wait_for("[6] Utilidades Despacho")
        leave_program(term)
    finally:
        term.close()

    saved = read(folder, "AVISO.TXT")
    assert saved == "Estimado cliente:\n\nLe esperamos.\n", repr(saved)
    test_copy = read(folder, "PRUEBA.LST")
    assert "N/Ref.: AVISO.TXT DECLA." in test_copy, test_copy
    assert "          Le esperamos." in test_copy, test_copy
    printed = read(folder, "CIRCULAR.LST")
    assert " " * 40 + client in printed, printed
    assert "N/Ref.: AVISO.TXT   %d/1" % family["family"] in printed, printed
    assert "          Estimado cliente:" in printed, printed
    shutil.rmtree(folder)
    print("ok")


if __name__ == "__main__":
    main()
