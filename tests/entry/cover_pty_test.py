#!/usr/bin/python3
"""The real program in a pseudo-terminal: a new user creates a family from
the family prompt, leaves it, and finds it again by name.

usage: cover_pty_test.py PROGRAM
"""
import json
import os
import pty
import select
import shutil
import subprocess
import sys
import tempfile
import time

import dbfread
import pyte

ROWS, COLS = 25, 80


class Terminal:
    def __init__(self, program, folder):
        self.screen = pyte.Screen(COLS, ROWS)
        self.stream = pyte.ByteStream(self.screen)
        self.pid, self.fd = pty.fork()
        if self.pid == 0:
            os.environ["TERM"] = "xterm"
            os.environ["LINES"], os.environ["COLUMNS"] = str(ROWS), str(COLS)
            os.execv(program, [program, folder])
        os.set_blocking(self.fd, False)
        import fcntl, struct, termios
        fcntl.ioctl(self.fd, termios.TIOCSWINSZ, struct.pack("HHHH", ROWS, COLS, 0, 0))

    def pump(self, seconds):
        end = time.time() + seconds
        while time.time() < end:
            ready, _, _ = select.select([self.fd], [], [], 0.05)
            if ready:
                try:
                    data = os.read(self.fd, 65536)
                except OSError:
                    return
                if not data:
                    return
                self.stream.feed(data)

    def text(self):
        return "\n".join(self.screen.display)

    def wait_for(self, needle, seconds=15):
        end = time.time() + seconds
        while time.time() < end:
            self.pump(0.1)
            if needle in self.text():
                return
        raise AssertionError("never shown: %r\n%s" % (needle, self.text()))

    def send(self, keys, settle=0.05):
        for key in keys:
            os.write(self.fd, key.encode("utf-8"))
            self.pump(settle)

    def row(self, r):
        return self.screen.display[r]

    def close(self):
        try:
            os.kill(self.pid, 9)
        except ProcessLookupError:
            pass
        os.waitpid(self.pid, 0)


ENTER = "\r"
PGDN = "\x1b[6~"


def imported_folder(program, family, prefix):
    """A fresh folder holding `family`, a document of the batch import."""
    folder = tempfile.mkdtemp(prefix=prefix)
    document = os.path.join(folder, "family.json")
    with open(document, "w") as out:
        json.dump(family, out)
    subprocess.run([program, "import", folder, document], check=True,
                   stdout=subprocess.DEVNULL)
    return folder


def main_menu(term):
    """From the title screen to the main menu."""
    term.wait_for("Pulse cualquier tecla")
    term.send([ENTER])
    term.wait_for("[1] Preparar Declaraciones")


def leave_program(term):
    """From the main menu out of the program, confirmed."""
    term.send(["-"])
    term.wait_for("SEGURO ?")
    term.send(["+"])
    term.pump(1.0)


def open_family(term, number):
    """From the title screen through [1] Preparar Declaraciones to the
    family prompt, answered with `number`."""
    main_menu(term)
    term.send(["1"])
    term.wait_for("FAMILIA ?")
    term.send(list(str(number)) + [ENTER])


def main():
    program = os.path.abspath(sys.argv[1])
    folder = tempfile.mkdtemp(prefix="tribolex_pty_")
    term = Terminal(program, folder)
    try:
        term.wait_for("Pulse cualquier tecla")
        term.send([ENTER])
        term.wait_for("[1] Preparar Declaraciones")
        term.send(["1"])
        term.wait_for("FAMILIA ?")
        term.send(["+"])
        term.wait_for("Nueva Alta")
        # Period kept; the NIF typed without its letter is completed by the
        # program and accepted with a second Enter.
        term.send([ENTER, ENTER] + list("1234567") + [ENTER])
        term.wait_for("1234567L")
        term.send([ENTER] + list("GARCIA PEREZ JUAN") + [ENTER, ENTER, ENTER])
        term.wait_for("TABLA DE COMUNIDADES")
        term.send(list("12") + [" "])
        term.wait_for("DATOS COMPLEMENTARIOS")
        term.send(["1"] + list("04031970") + [ENTER, ENTER])
        term.send(list("CALLE") + list("MAYOR") + [ENTER, PGDN])
        term.send([ENTER])            # no spouse
        term.wait_for("CORRECTO ?")
        term.send([ENTER])
        term.wait_for("Alta N")
        term.send(["+"])
        term.wait_for("Perceptor")  # second screen, child 1's class
        term.send([ENTER] * 12)     # no children, relatives, other parent or representative
        term.wait_for("CORRECTO ?")
        term.send([ENTER])
        term.wait_for("[1] Datos de Car")
        assert "Familia    :   1 GARCIA PEREZ JUAN" in term.row(1), term.row(1)
        term.send(["-"])
        term.wait_for("FAMILIA ?")
        term.send(["."])
        term.wait_for("PRIMEROS DIGITOS A BUSCAR")
        term.send(list("GARC") + [ENTER])
        term.wait_for("1/1 GARCIA PEREZ JUAN")
        term.wait_for("FAMILIA ?")
        term.send(["1", ENTER])
        term.wait_for("[1] Datos de Car")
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

    records = list(dbfread.DBF(os.path.join(folder, "LISTA17.DBF"), encoding="cp850",
                               char_decode_errors="replace"))
    family = [r for r in records if r["RENTANUM"] == 1]
    assert [r["DECLANUM"] for r in family] == [0, 1], family
    header, first = family
    assert header["DECLADNI"].strip() == "1234567L", header["DECLADNI"]
    assert header["DECLANOM"] == "GARCIA PEREZ JUAN"
    assert header["COMUNIDAD"] == 12
    assert header["CARACTER"].strip() == "", header["CARACTER"]  # freed on leaving
    assert header["ELEDECLAR"] == "0" and header["RENIMPRES"].strip() == "-"
    assert first["DECLANOM"] == "GARCIA PEREZ JUAN"
    shutil.rmtree(folder)
    print("ok")


if __name__ == "__main__":
    main()
