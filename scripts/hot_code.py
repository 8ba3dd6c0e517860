#!/usr/bin/env python3
"""Writes tools/convert/hot_code.txt: the functions (and data) dotweave-convert's start and its
renders use, in the order the linker is to lay them out first.

    scripts/hot_code.py [BUILD_DIR]     (default build/; dotweave-convert must be built)

The kernel maps a program's file in 64 kB blocks, each whole when one byte of it is used, so
code spread over the file costs memory even where little of it runs. The list is what
callgrind sees a few renders run (and the start alone, first), the string functions the C
library picks on this machine, and, where perf can count page faults, whatever else a render
still faults in from the program's file, found by linking with the list and looking again.
Needs valgrind and python3; perf is optional. Run it again when the render's code changes much;
a name the program no longer has is passed over by the linker.
"""
import bisect
import fcntl
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BUILD = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, 'build'))
PROGRAM = os.path.join(BUILD, 'tools', 'dotweave-convert')
LIST = os.path.join(ROOT, 'tools', 'convert', 'hot_code.txt')

# The start alone, then what the bench renders, then other renders.
START = [['--version']]
RENDERS = [
    ['render', 'small.pgm', '-o', 'out.pam', '--separation', '80,120', '--dots', 'bw', '--seed', '1', '-j', '1'],
    ['render', 'small.pgm', '-o', 'out.pam', '--separation', '80,120', '--dots', 'colour', '--seed', '1'],
    ['render', 'large.pgm', '-o', 'out.pam', '--separation', '80,120', '--dots', 'bw', '--seed', '1', '-j', '1'],
    ['render', 'large.pgm', '-o', 'out.pam', '--separation', '80,120', '--dots', 'colour', '--seed', '1', '-j', '4'],
    ['render', 'large.pgm', '-o', 'out.pam', '--separation', '80,120', '--dots', 'bw', '--seed', '1'],
]
OTHERS = [
    ['render', 'small.pgm', '-o', 'out.png', '--seed', '1'],
    ['render', 'small.pgm', '-o', 'out.png', '--seed', '1', '--dots', 'bw', '-j', '1'],
    ['render', 'small.pgm', '-o', 'out.ppm', '--seed', '1', '--oversample', '3', '--dots', 'grey'],
    ['render', 'out.png', '-o', 'out2.pgm', '--seed', '1', '--size', '320x200'],
]
VARIANT = re.compile(r'^__[a-z0-9]+?(_l)?_(sse2|sse4|sse42|sse41|ssse3|avx|avx2|evex|avx512|erms|unaligned|fma|rtm)')


def run(args, **kw):
    return subprocess.run(args, capture_output=True, text=True, **kw).stdout


def write_depth(path, width, height):
    """An elliptic ramp: 255 in the middle, 0 at the edges."""
    rows = bytearray()
    for y in range(height):
        v = (2.0 * y / (height - 1) - 1) ** 2
        for x in range(width):
            u = (2.0 * x / (width - 1) - 1) ** 2
            rows.append(max(0, int(255 * (1 - (u + v) ** 0.5))))
    with open(path, 'wb') as f:
        f.write(b'P5\n%d %d\n255\n' % (width, height) + bytes(rows))


def symbols(program):
    """(address, size, name, type) sorted by address."""
    out = []
    for line in run(['nm', '-n', '-S', program]).splitlines():
        p = line.split()
        if len(p) == 4:
            out.append((int(p[0], 16), int(p[1], 16), p[3], p[2]))
        elif len(p) == 3:
            out.append((int(p[0], 16), 0, p[2], p[1]))
    return sorted(out)


def callgrind_names(program, args):
    with tempfile.NamedTemporaryFile(suffix='.cg', delete=False) as f:
        out = f.name
    subprocess.run(['valgrind', '--tool=callgrind', '--demangle=no', '--callgrind-out-file=' + out, program] + args,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    names = []
    with open(out) as f:
        for line in f:
            m = re.match(r'^c?fn=\(\d+\) (.*)$', line)
            if m and not m.group(1).startswith('0x') and m.group(1) != '(below main)':
                names.append(m.group(1).strip())
    os.unlink(out)
    return names


def chosen_variants(program):
    """The functions the start's IRELATIVE relocations chose, read from a running process."""
    relocs = [int(l.split()[0], 16) for l in run(['readelf', '-rW', program]).splitlines() if 'IRELATIV' in l]
    r, w = os.pipe()
    fcntl.fcntl(w, 1031, 4096)   # F_SETPIPE_SZ: --help then waits on a full pipe
    proc = subprocess.Popen([program, '--help'], stdout=w)
    os.close(w)
    time.sleep(0.3)
    base = None
    with open('/proc/%d/maps' % proc.pid) as maps:
        for line in maps:
            if line.split()[2] == '00000000' and line.rstrip().endswith(os.path.basename(program)):
                base = int(line.split('-')[0], 16)
                break
    values = []
    if base is not None:
        with open('/proc/%d/mem' % proc.pid, 'rb') as mem:
            for offset in relocs:
                mem.seek(base + offset)
                values.append(struct.unpack('Q', mem.read(8))[0] - base)
    while os.read(r, 65536):
        pass
    proc.wait()
    table = [s for s in symbols(program) if s[3] in 'tTwWiI']
    addresses = [s[0] for s in table]
    names = set()
    for v in values:
        i = bisect.bisect_right(addresses, v) - 1
        j = i
        while j >= 0 and table[j][0] == table[i][0]:
            names.add(table[j][2])
            j -= 1
    return names


def first_list(program):
    table = symbols(program)
    ifuncs = [s[2] for s in table if s[3] in 'iI']
    resolvers = [s[2] for s in table if s[2].endswith('.resolver')]
    chosen = chosen_variants(program)
    order, seen = [], set()

    def add(names):
        for n in names:
            if n in seen:
                continue
            if n not in chosen and (VARIANT.match(n) or n.endswith('.avx2') or n.endswith('.default')):
                continue   # a variant another machine would run
            seen.add(n)
            order.append(n)

    add(['_start', '__libc_start_main_impl', '__libc_start_call_main', '_dl_relocate_static_pie', '_dl_aux_init'])
    add(resolvers)
    add(ifuncs)
    add(callgrind_names(program, START[0]))
    add(sorted(chosen))
    renders = [callgrind_names(program, args) for args in RENDERS]
    common = set.intersection(*map(set, renders))
    add([n for n in renders[0] if n in common])
    for names in renders:
        add(names)
    for args in OTHERS:
        add(callgrind_names(program, args))
    return order


def faulting_names(program, order):
    """Names of what the runs fault in from the program's file that the list lacks."""
    table = symbols(program)
    addresses = [s[0] for s in table]
    start = [s[0] for s in table if s[2] == '_start'][0]
    segments = []
    for line in run(['readelf', '-lW', program]).splitlines():
        p = line.split()
        if p and p[0] == 'LOAD':
            segments.append((int(p[2], 16), int(p[2], 16) + int(p[5], 16)))
    have, new = set(order), []
    for args in START + RENDERS:
        data = os.path.join(os.getcwd(), 'faults.data')
        subprocess.run(['perf', 'record', '-q', '-e', 'page-faults', '-c', '1', '-d', '-o', data, program] + args,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        rows = [l.split() for l in run(['perf', 'script', '-i', data, '-F', 'addr,ip,sym']).splitlines()]
        bases = [int(r[0], 16) - start for r in rows if r and r[-1] == '_start']
        if not bases:
            continue
        for r in rows:
            offset = int(r[0], 16) - bases[0]
            if not any(a <= offset < b for a, b in segments):
                continue
            i = bisect.bisect_right(addresses, offset) - 1
            if i >= 0 and offset < table[i][0] + max(table[i][1], 1) and table[i][2] not in have:
                have.add(table[i][2])
                new.append(table[i][2])
    return new


def write_list(order):
    with open(LIST, 'w') as f:
        f.write('# Laid out first by the linker, in this order: written by scripts/hot_code.py.\n')
        f.write('\n'.join(order) + '\n')


def main():
    for tool in ('valgrind', 'nm', 'readelf'):
        if not shutil.which(tool):
            sys.exit('hot_code.py needs ' + tool)
    if not os.access(PROGRAM, os.X_OK):
        sys.exit(PROGRAM + ' is not built')
    work = tempfile.mkdtemp(prefix='dotweave-hot-')
    os.chdir(work)
    try:
        write_depth('small.pgm', 640, 400)
        write_depth('large.pgm', 2048, 1280)
        copy = os.path.join(work, 'dotweave-convert')
        shutil.copy(PROGRAM, copy)
        order = first_list(copy)
        write_list(order)
        # Linked with the list, the program faults in less; what it still faults in from
        # its file, the list lacks (data above all). Twice is about as far as it goes.
        if shutil.which('perf'):
            for _ in range(2):
                subprocess.run(['cmake', '--build', BUILD, '--target', 'dotweave-convert'], stdout=subprocess.DEVNULL,
                               check=True)
                shutil.copy(PROGRAM, copy)
                new = faulting_names(copy, order)
                if not new:
                    break
                order += new
                write_list(order)
        print('%s: %d names' % (LIST, len(order)))
    finally:
        shutil.rmtree(work)


if __name__ == '__main__':
    main()
