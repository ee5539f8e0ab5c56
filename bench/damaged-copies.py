#!/usr/bin/env python3
# Gives the exporter damaged copies of the data files and counts what it does
# with each: refuses it (exit status not 0), draws the same chart as with the
# shipped file, or draws a different one. Each copy has one random byte
# changed (two in three) or is cut at a random length (one in three), and is
# put in the current folder (the user's own file) or in the data folder beside
# a copy of the exporter (a shipped file).
#   bench/damaged-copies.py BUILD_DIR [COPIES]
import concurrent.futures
import os
import random
import shutil
import subprocess
import sys
import tempfile
from collections import Counter

root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
build = os.path.abspath(sys.argv[1])
copies = int(sys.argv[2]) if len(sys.argv) > 2 else 300
madrid = ['--date', '1988-03-05', '--time', '21:30', '--lat', '40:25', '--lon', '-3:41']


# One copy of the exporter, linked into each run's folder (a copy made while
# another thread starts a program could be held open for writing by it).
base = tempfile.mkdtemp()
exporter = os.path.join(base, 'noctivisora-chart')
shutil.copy(os.path.join(build, 'src', 'noctivisora-chart'), exporter)


def run(name, content, shipped):
    with tempfile.TemporaryDirectory(dir=base) as d:
        os.makedirs(os.path.join(d, 'bin'))
        os.makedirs(os.path.join(d, 'here'))
        os.link(exporter, os.path.join(d, 'bin', 'noctivisora-chart'))
        shutil.copytree(os.path.join(root, 'data'), os.path.join(d, 'data'))
        folder = os.path.join(d, 'data' if shipped else 'here')
        with open(os.path.join(folder, name), 'wb') as f:
            f.write(content)
        svg = os.path.join(d, 'chart.svg')
        p = subprocess.run([os.path.join(d, 'bin', 'noctivisora-chart'), *madrid, '--csv', '-',
                            '--svg', svg], cwd=os.path.join(d, 'here'), capture_output=True,
                           env=dict(os.environ, XDG_CONFIG_HOME=os.path.join(d, 'nobody')))
        if p.returncode != 0:
            return None
        with open(svg, 'rb') as f:
            return p.stdout + f.read()


for name in ['ESCL', 'ALFGR5', 'ASTBRIL']:
    with open(os.path.join(root, 'data', name), 'rb') as f:
        data = f.read()
    reference = run(name, data, False)
    for shipped in (False, True):
        rnd = random.Random(7)
        cases = []
        for i in range(copies):
            if i % 3 == 0:
                cases.append(data[:rnd.randrange(len(data))])
            else:
                pos = rnd.randrange(len(data))
                b = rnd.randrange(256)
                while b == data[pos]:
                    b = rnd.randrange(256)
                changed = bytearray(data)
                changed[pos] = b
                cases.append(bytes(changed))

        def outcome(content):
            out = run(name, content, shipped)
            return 'refused' if out is None else 'same' if out == reference else 'changed'

        with concurrent.futures.ThreadPoolExecutor(6) as pool:
            counts = Counter(pool.map(outcome, cases))
        where = 'data folder' if shipped else 'current folder'
        print(f"{name:8} {where:15} refused {counts['refused']:4}  same chart {counts['same']:4}"
              f"  other chart {counts['changed']:4}")
shutil.rmtree(base)
