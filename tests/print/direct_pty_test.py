#!/usr/bin/python3
"""The real program in pseudo-terminals.

direct: a new user opens a finished sample family and prepares its filing
file from the family menu ("[8] Impresión/Preparación Directa"), marking
it printed.

booklet: a new user prints a finished sample family's booklet (page 1 and
the payment document) on the default printer port, a spool command "lp"
that here appends to a file, then prepares its filing file in the Internet
batch of the printing menu.

batch: two workstations start the Internet batch of the printing menu at
once; the second is refused while the first holds it, the first prepares
and marks every return once, and a later batch finds nothing left.

usage: direct_pty_test.py PROGRAM direct|booklet|batch SAMPLE.json...
"""
import json
import os
import shutil
import subprocess
import sys
import tempfile

import dbfread

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "entry"))
from cover_pty_test import ENTER, Terminal, open_family  # noqa: E402


def office(program, samples):
    """A working folder RENTA17 (its parent is the drive root) holding the
    sample families, each finished as its document says."""
    root = tempfile.mkdtemp(prefix="tribolex_direct_pty_")
    folder = os.path.join(root, "RENTA17")
    families = []
    for sample in samples:
        subprocess.run([program, "import", folder, sample], check=True,
                       stdout=subprocess.DEVNULL)
        document = json.load(open(sample))
        number = document["family"]
        status = [r for r in document["records"] if r["DECLANUM"] == 0][0]["ELEDECLAR"]
        subprocess.run([program, "calc", folder, str(number), "--finish"], check=True,
                       stdout=subprocess.DEVNULL)
        families.append((number, "0" if status == "C" else "1"))
    return root, folder, families


def lista(folder):
    return list(dbfread.DBF(os.path.join(folder, "LISTA17.DBF"), encoding="cp850",
                            char_decode_errors="replace"))


def listed(folder):
    path = os.path.join(folder, "INTERREN.DBF")
    return [r["TEXTO"].strip() for r in dbfread.DBF(path, encoding="cp850")]


def record_lengths(data):
    """The length of every page record of a filing file, in order."""
    body = data[len("<T100020170A0000>"):]
    assert body.startswith(b"<AUX>") and data.endswith(b"</T100020170A0000>\r\n"), data[:40]
    body = body[body.index(b"</AUX>") + 6:-len(b"</T100020170A0000>\r\n")]
    lengths = []
    while body:
        code = body[5:10]
        end = body.index(b"</T100" + code + b">") + 12
        lengths.append((code.decode(), end))
        body = body[end:]
    return lengths


def leave(term):
    """From the main menu out of the program."""
    term.wait_for("[6] Utilidades Despacho")
    term.send(["-"])
    term.wait_for("SEGURO ?")
    term.send(["+"])
    term.pump(1.0)


def direct(program, samples):
    root, folder, families = office(program, samples)
    number, digit = families[0]
    term = Terminal(program, folder)
    try:
        open_family(term, number)
        term.wait_for("[8] Impresi")
        term.send(["8"])
        term.wait_for("DECLARACION   [ ]")
        term.send(["1"])
        term.wait_for("PREPARAR ?")
        assert "ORDINARIA      PENDIENTE" in term.row(7), term.text()
        term.send(["+"])
        term.wait_for("MARCAR COMO IMPRESA LA DECLARACION PROCESADA")
        term.send(["+"])
        term.wait_for("DECLARACION   [ ]")
        term.send(["-"])
        term.wait_for("[8] Impresi")
        term.send(["-"])
        term.wait_for("FAMILIA ?")
        term.send(["-"])
        leave(term)
    finally:
        term.close()

    name = "100%03d_%s.REN" % (number, digit)
    data = open(os.path.join(root, "AEAT", "100", name), "rb").read()
    lengths = dict(record_lengths(data))
    assert lengths["01000"] == 2055 and lengths["02000"] == 2420, lengths
    assert lengths["32000"] == 809, lengths
    assert listed(folder) == ["\\AEAT\\100\\" + name], listed(folder)
    record = [r for r in lista(folder)
              if r["RENTANUM"] == number and r["DECLANUM"] == int(digit)][0]
    assert record["RENIMPRES"] == "+", record["RENIMPRES"]  # "+ ", trimmed
    shutil.rmtree(root)


def start_batch(term):
    """Main menu [2], option [6]."""
    term.wait_for("Pulse cualquier tecla")
    term.send([ENTER])
    term.wait_for("[2] Imprimir Rentas")
    term.send(["2"])
    term.wait_for("[6] Preparar Declaraciones para Internet")
    term.send(["6"])


def file_printer(root):
    """A spool command "lp" first on the PATH that appends its input to a
    file: the printer of a new installation ("|lp") printing to a file."""
    bin_dir = os.path.join(root, "bin")
    os.makedirs(bin_dir)
    printed = os.path.join(root, "printed.prn")
    lp = os.path.join(bin_dir, "lp")
    with open(lp, "w") as f:
        f.write("#!/bin/sh\nexec cat >> '%s'\n" % printed)
    os.chmod(lp, 0o755)
    os.environ["PATH"] = bin_dir + os.pathsep + os.environ.get("PATH", "")
    return printed


def booklet(program, samples):
    root, folder, families = office(program, samples)
    number, digit = families[0]
    printed = file_printer(root)
    term = Terminal(program, folder)
    try:
        term.wait_for("Pulse cualquier tecla")
        term.send([ENTER])
        term.wait_for("[2] Imprimir Rentas")
        term.send(["2"])
        term.wait_for("[1] Cuadernillos")
        term.send(["1"])
        term.wait_for("IMPRIMIR CUADERNILLO")
        term.send([str(number), ENTER])
        term.wait_for("Declarantes")
        term.send([digit])
        term.wait_for("PAGINA ?")
        assert "->[D ] Documento de Ingreso" in term.text(), term.text()
        for page in (["1", ENTER], ["D", ENTER]):
            term.send(page)
            term.wait_for("CORRECTO ?")
            term.send(["+"])                     # the alignment is right
            term.wait_for("PAGINA ?")
        term.send(["-"])
        term.wait_for("MARCAR COMO IMPRESA LA DECLARACION PROCESADA")
        term.send(["-"])                         # not yet marked printed
        term.wait_for("Declarantes")
        term.send(["-"])
        term.wait_for("FAMILIA ?")
        term.send(["-"])
        term.wait_for("[6] Preparar Declaraciones para Internet")
        term.send(["6"])
        term.wait_for("Desde la Renta")
        term.send([str(number), ENTER, str(number), ENTER])
        term.wait_for("Cantidad a Imprimir")
        term.send([ENTER])
        term.wait_for("Borrar las anteriores")
        term.send([ENTER])
        term.wait_for("PREPARE : FICHEROS INTERNET")
        term.send([" "])
        term.wait_for("MARCAR COMO IMPRESAS LAS DECLARACIONES PROCESADAS")
        term.send(["+"])
        term.wait_for("[6] Preparar Declaraciones para Internet")
        term.send(["-"])
        leave(term)
    finally:
        term.close()

    data = open(printed, "rb").read()
    ident = b"%3d/ %s" % (number, digit.encode())
    # Two alignment tests (page length, identification, the "." line) and
    # two printed sheets, each opened by the identification.
    assert data.count(b"\x1bCH" + ident + b"\x1b8\r\r\n" + b" " * 59 + b".\r") == 2, data[:200]
    assert data.count(b"\f") == 2, data
    assert data.count(ident + b"\r\n") == 2, data
    first_sheet = data[:data.index(b"\f")]
    assert b"\r\n     50712345J  ROMERO VIDAL, SERGIO\r\n" in first_sheet, first_sheet
    assert b" " * 61 + b"     329.64\r\n" in data, data
    name = "100%03d_%s.REN" % (number, digit)
    lengths = dict(record_lengths(open(os.path.join(root, "AEAT", "100", name), "rb").read()))
    assert lengths["01000"] == 2055 and lengths["32000"] == 809, lengths
    assert listed(folder) == ["\\AEAT\\100\\" + name], listed(folder)
    record = [r for r in lista(folder)
              if r["RENTANUM"] == number and r["DECLANUM"] == int(digit)][0]
    assert record["RENIMPRES"] == "+", record["RENIMPRES"]
    shutil.rmtree(root)


def batch(program, samples):
    root, folder, families = office(program, samples)
    first = Terminal(program, folder)
    second = Terminal(program, folder)
    try:
        start_batch(first)
        first.wait_for("Desde la Renta")
        first.send([ENTER, ENTER])               # every family
        first.wait_for("Cantidad a Imprimir")
        first.send([ENTER])                      # all of them
        first.wait_for("Borrar las anteriores")
        first.send([ENTER])
        first.wait_for("PREPARE : FICHEROS INTERNET")
        # The first holds the batch (and its families) at the confirmation.
        start_batch(second)
        second.wait_for("HAY OTRO USUARIO IMPRIMIENDO RENTAS CONTINUAS")
        headers = [r for r in lista(folder) if r["DECLANUM"] == 0]
        assert [r["CARACTER"].strip() for r in headers] == ["I"] * len(families), headers
        second.send([" "])
        second.wait_for("OPCION ?")
        first.send([" "])
        first.wait_for("MARCAR COMO IMPRESAS LAS DECLARACIONES PROCESADAS")
        first.send(["+"])
        first.wait_for("[6] Preparar Declaraciones para Internet")
        first.send(["-"])
        leave(first)
        # Once the first is done there is nothing left to prepare.
        second.send(["6"])
        second.wait_for("Desde la Renta")
        second.send([ENTER, ENTER])
        second.wait_for("NO HAY RENTAS ENTRE LOS LIMITES")
        second.send([" "])
        second.wait_for("OPCION ?")
        second.send(["-"])
        leave(second)
    finally:
        first.close()
        second.close()

    names = ["\\AEAT\\100\\100%03d_%s.REN" % f for f in families]
    assert sorted(listed(folder)) == sorted(names), listed(folder)
    records = lista(folder)
    for number, digit in families:
        record = [r for r in records
                  if r["RENTANUM"] == number and r["DECLANUM"] == int(digit)][0]
        assert record["RENIMPRES"] == "+", (number, record["RENIMPRES"])
    assert all(r["CARACTER"].strip() == "" for r in records)
    for name in names:
        assert os.path.exists(os.path.join(root, name.replace("\\", "/").lstrip("/")))
    shutil.rmtree(root)


def main():
    program = os.path.abspath(sys.argv[1])
    samples = [os.path.abspath(s) for s in sys.argv[3:]]
    {"direct": direct, "booklet": booklet, "batch": batch}[sys.argv[2]](program, samples)
    print("ok")


if __name__ == "__main__":
    main()
