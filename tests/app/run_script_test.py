#!/usr/bin/env python3
"""./run.sh shows the build's progress, and the log when the build fails.

The script runs in a copy of the tree's two scripts, with a stand-in cmake on
PATH that prints what a real build prints, so the test takes no build time.
"""
import os
import shutil
import stat
import subprocess
import sys
import tempfile

FAKE_CMAKE = """#!/bin/sh
# configure: nothing to say; build: progress lines, then the program
case "$1" in
  -S) exit 0 ;;
  --build)
    echo "[ 10%] Building CXX object src/store/table.cc.o"
    echo "some compiler chatter"
    if [ -n "${FAIL_BUILD:-}" ]; then echo "table.cc:1: error: broken"; exit 2; fi
    echo "[100%] Built target tribolex"
    printf '#!/bin/sh\\necho "program started $*"\\n' > "$2/tribolex"
    chmod +x "$2/tribolex"
    exit 0 ;;
esac
"""


def write_exec(path, text):
    with open(path, "w") as f:
        f.write(text)
    os.chmod(path, os.stat(path).st_mode | stat.S_IEXEC)


def run(tree, env):
    return subprocess.run(["sh", os.path.join(tree, "run.sh"), "/tmp/office"], env=env,
                          capture_output=True, text=True, timeout=60)


def main():
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    failures = []
    with tempfile.TemporaryDirectory() as tree:
        shutil.copy(os.path.join(root, "run.sh"), tree)
        os.mkdir(os.path.join(tree, "scripts"))
        write_exec(os.path.join(tree, "scripts", "deps.sh"), "#!/bin/sh\nexit 0\n")
        bindir = os.path.join(tree, "bin")
        os.mkdir(bindir)
        write_exec(os.path.join(bindir, "cmake"), FAKE_CMAKE)
        env = dict(os.environ, PATH=bindir + os.pathsep + os.environ["PATH"])

        broken = run(tree, dict(env, FAIL_BUILD="1"))
        if broken.returncode != 1 or "error: broken" not in broken.stderr:
            failures.append("a failed build must exit 1 and show the log: %r" % (broken,))

        first = run(tree, env)
        if "Compilando" not in first.stderr or "[ 10%]" not in first.stderr:
            failures.append("the first build must say it is building, with progress: %r"
                            % first.stderr)
        if "chatter" in first.stderr:
            failures.append("only progress lines are shown: %r" % first.stderr)
        if first.stdout.strip() != "program started /tmp/office":
            failures.append("the program must start with the folder: %r" % first.stdout)

        again = run(tree, env)
        if "Compilando" in again.stderr:
            failures.append("a built program is not announced as a first build")
    for f in failures:
        print("FAIL:", f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
