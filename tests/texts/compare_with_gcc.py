#!/usr/bin/env python3
"""The CP932 copies of the sources build the same bytes as GCC's own conversion.

    compare_with_gcc.py BUILD_DIR TEXTS_TO_CP932 SOURCE_DIR

Every source of the programs (src/, tools/) that has characters outside ASCII is compiled
twice to assembly with its own flags: the original with -fexec-charset=CP932, and its copy
without; the two must agree. So must a fixture of literals a copy could get wrong. A
character without a CP932 code fails the copy, as it fails GCC, and a text in a header
fails the check. The tests' sources are left out: their assertion macros quote their own
source text, which in a copy shows the escapes.
"""
import json
import os
import shlex
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

GCC_CONVERSION = ["-finput-charset=UTF-8", "-fexec-charset=CP932"]


def has_text_outside_ascii(path):
    with open(path, "rb") as f:
        return any(b >= 0x80 for b in f.read())


def assembly(arguments, source, directory, output):
    command = arguments + ["-g0", "-S", "-o", output, source]
    result = subprocess.run(command, cwd=directory, capture_output=True, text=True)
    if result.returncode != 0:
        raise RuntimeError(" ".join(command) + "\n" + result.stderr)
    with open(output, encoding="latin-1") as f:
        # The assembler's file name is the one thing that differs by design.
        return [line for line in f if not line.lstrip().startswith(".file")]


def flags_without_output(command):
    words = shlex.split(command)
    kept, skip = [], False
    for word in words[:-1]:   # the source comes last
        if skip:
            skip = False
        elif word in ("-o", "-c"):
            skip = word == "-o"
        elif word.startswith("-fsanitize"):
            pass   # the sanitizers name the file compiled, which differs by design
        else:
            kept.append(word)
    return kept


def compare(original, copy, flags, directory, scratch):
    name = os.path.basename(original)
    ours = assembly(flags, copy, directory, os.path.join(scratch, name + ".copy.s"))
    gccs = assembly(flags + GCC_CONVERSION, original, directory, os.path.join(scratch, name + ".gcc.s"))
    return None if ours == gccs else f"{original}: its copy builds other bytes than -fexec-charset=CP932"


def program_sources(build_dir, source_dir):
    texts_dir = os.path.join(build_dir, "cp932") + os.sep
    with open(os.path.join(build_dir, "compile_commands.json")) as f:
        entries = json.load(f)
    for entry in entries:
        copy = entry["file"]
        if not copy.startswith(texts_dir):
            continue
        relative = copy[len(texts_dir):]
        original = os.path.join(source_dir, relative)
        if relative.startswith(("src" + os.sep, "tools" + os.sep)) and has_text_outside_ascii(original):
            yield original, copy, flags_without_output(entry["command"]), entry["directory"]


def run_tool(tool, *arguments):
    return subprocess.run([tool, *arguments], capture_output=True, text=True).returncode


def refusals(tool, scratch):
    problems = []
    unconvertible = os.path.join(scratch, "emoji.cpp")
    with open(unconvertible, "w", encoding="utf-8") as f:
        f.write('const char* face = "\U0001F600";\n')
    if run_tool(tool, unconvertible, os.path.join(scratch, "emoji-copy.cpp")) == 0:
        problems.append("a text without a CP932 code was copied")
    header = os.path.join(scratch, "texts.h")
    with open(header, "w", encoding="utf-8") as f:
        f.write('// 表\nconst char* const kept = u8"表";\n')
    if run_tool(tool, "--check", header) != 0:
        problems.append("a header with text only in a comment and a u8 literal was refused")
    with open(header, "a", encoding="utf-8") as f:
        f.write('const char* const shown = "表";\n')
    if run_tool(tool, "--check", header) == 0:
        problems.append("a header with a text was let through")
    return problems


def main():
    build_dir, tool, source_dir = (os.path.abspath(a) for a in sys.argv[1:4])
    with tempfile.TemporaryDirectory() as scratch:
        fixture = os.path.join(source_dir, "tests", "texts", "literals.cpp")
        fixture_copy = os.path.join(scratch, "literals-copy.cpp")
        if run_tool(tool, fixture, fixture_copy) != 0:
            print(f"{fixture}: the copy failed")
            return 1
        jobs = [(fixture, fixture_copy, ["g++", "-std=c++20", "-O2"], scratch)]
        jobs += list(program_sources(build_dir, source_dir))
        with ThreadPoolExecutor(max_workers=4) as pool:
            results = list(pool.map(lambda job: compare(*job, scratch), jobs))
        problems = [r for r in results if r] + refusals(tool, scratch)
    for problem in problems:
        print(problem)
    print(f"{len(jobs)} sources compared")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
