#!/usr/bin/env python3
"""The functions of the browser build that can be on the stack while the
program waits, for Asyncify's only-list (src/platform/web/asyncify-only.txt).

Asyncify suspends the program inside a few imports: the page's waits
(EM_ASYNC_JS functions), emscripten_sleep and fd_sync (which waits for the
browser's storage). Every function that can be on the stack at that moment
must be instrumented, and no other needs to be. This script reads the whole
program as LLVM IR after link-time optimisation (llvm-dis of the
.precodegen.bc that wasm-ld -save-temps leaves) and finds them:

  - a function that calls (or invokes) one of those imports;
  - a function that calls or invokes a function found;
  - a function with an indirect call (a virtual call, a std::function, a
    pointer) of the same shape (its arguments and result as WebAssembly
    types) as a function found whose address the program takes (in a
    vtable, a table, a store, an argument).

A call that may throw is still a plain invoke here (the exception wrappers
come later, in code generation), so only real uses of a function's address
count. Names are printed demangled, as the WebAssembly name section has
them; binaryen's own helpers (merged functions, dynCall wrappers) are listed
by pattern.

  tools/asyncify-list.py PROGRAM.precodegen.ll > src/platform/web/asyncify-only.txt
"""
import re
import subprocess
import sys

WAITING = {'emscripten_sleep', '__wasi_fd_sync'}
PATTERNS = ['byn$mgfn-shared$*', 'dynCall_*', 'legalstub$dynCall_*']
NAME = r'@(?:"(?:[^"\\]|\\.)*"|[-\w.$]+)'


def erase(type_text):
    """An IR type with what a cast between pointers changes taken out: every
    pointer is 'ptr' (an override's this, a covariant result, a function
    stored as i8* in a vtable all match), other types stay as written."""
    t = re.sub(r'\s+', ' ', type_text.strip())
    if t.endswith('*') or t.startswith('ptr'):
        return 'ptr'
    return t


def split_top(text):
    """Splits at commas outside brackets."""
    parts, depth, start = [], 0, 0
    for i, c in enumerate(text):
        if c in '([{<':
            depth += 1
        elif c in ')]}>':
            depth -= 1
        elif c == ',' and depth == 0:
            parts.append(text[start:i])
            start = i + 1
    if text[start:].strip():
        parts.append(text[start:])
    return parts


ATTRIBUTES = re.compile(r'\b(sret\((?:[^()]|\([^()]*\))*\)|byval\((?:[^()]|\([^()]*\))*\)|'
                        r'dereferenceable(?:_or_null)?\(\d+\)|align \d+|noundef|nonnull|zeroext|'
                        r'signext|inreg|returned|nocapture|readonly|writeonly|readnone|immarg|'
                        r'noalias|nofree|swiftself|sret|byval)')


def argument_type(argument):
    """The type of one argument as written in a call or a definition."""
    text = ATTRIBUTES.sub('', argument).strip()
    # The operand (or the parameter's name) is the last word; metadata too.
    m = re.match(r'(.*?)\s*(?:%[-\w.]+|@\S+|-?\d\S*|null|undef|poison|true|false|'
                 r'zeroinitializer|\S+ \(.*\))?\s*$', text)
    return erase(m.group(1) if m and m.group(1) else text)


def shape(result, arguments):
    args = [argument_type(a) for a in split_top(arguments) if a.strip() and a.strip() != '...']
    return ','.join(args) + '->' + erase(result)


def closing(text, start):
    """The index of the parenthesis that closes the one at start."""
    depth = 0
    for i in range(start, len(text)):
        if text[i] == '(':
            depth += 1
        elif text[i] == ')':
            depth -= 1
            if depth == 0:
                return i
    return len(text)


def main(path):
    with open(path, encoding='utf-8') as f:
        text = f.read()
    waiting = set(WAITING)
    waiting.update(re.findall(r'^@__em_js____asyncjs__([-\w.$]+) =', text, re.M))

    shapes = {}       # defined function -> its shape
    calls = {}        # function -> direct callees
    indirect = {}     # function -> shapes of its indirect calls
    referenced = set()  # functions whose address is used other than as a callee
    current = None
    call = re.compile(r'\b(?:call|invoke)\b[^%@]*?(' + NAME + r'|%[-\w.]+)\(')
    for line in text.split('\n'):
        if line.startswith('define '):
            m = re.match(r'define [^@]*?(\S+) (' + NAME + r')\(', line)
            current = m.group(2)[1:]
            open_at = line.index('(', m.end(2))
            shapes[current] = shape(m.group(1), line[open_at + 1:closing(line, open_at)])
            calls[current] = set()
            indirect[current] = set()
            continue
        if line.startswith('}'):
            current = None
            continue
        callee_spans = []
        for m in call.finditer(line):
            callee = m.group(1)
            open_at = m.end(1)
            args = line[open_at + 1:closing(line, open_at)]
            callee_spans.append((m.start(1), m.end(1)))
            if current is None:
                continue
            if callee.startswith('@'):
                calls[current].add(callee[1:])
            else:
                result = re.search(r'\b(?:call|invoke)\b\s+(?:(?:tail|fastcc|cc\s*\d+|' +
                                   ATTRIBUTES.pattern + r')\s+)*(.+?)\s+%[-\w.]+\($',
                                   line[:open_at + 1])
                result_type = result.group(result.lastindex) if result else 'void'
                indirect[current].add(shape(result_type, args))
        for m in re.finditer(NAME, line):
            if any(a <= m.start() < b for a, b in callee_spans):
                continue
            if line.startswith('declare ') or line.startswith('define '):
                continue
            referenced.add(m.group(0)[1:])

    if not shapes:
        sys.exit(f'{path}: no functions found (not LLVM IR?)')
    if len(waiting) == len(WAITING):
        sys.exit(f'{path}: no EM_ASYNC_JS wait found in the program')

    found = set(waiting)
    taken_shapes = set()
    changed = True
    while changed:
        changed = False
        for name in shapes:
            if name in found:
                continue
            if calls[name] & found or indirect[name] & taken_shapes:
                found.add(name)
                if name in referenced:
                    taken_shapes.add(shapes[name])
                changed = True
    names = sorted(n.strip('"') for n in found - waiting if n in shapes)
    demangled = subprocess.run(['llvm-cxxfilt'], input='\n'.join(names), capture_output=True,
                               text=True, check=True).stdout.split('\n')
    out = set(PATTERNS)
    for name in demangled:
        # The linker tells apart functions of one demangled name (a class's
        # destructors, local copies) by a suffix, .1 and so on: a trailing
        # wildcard takes them all.
        name = re.sub(r' \(\.\d+\)$', '', name.strip())
        if name:
            out.add(listed(name) + '*')
    for name in sorted(out):
        print(name)


def balanced(name):
    depth = {'(': 0, '<': 0}
    for c in name:
        if c in '(<':
            depth[c] += 1
        elif c in ')>':
            depth['(' if c == ')' else '<'] -= 1
            if min(depth.values()) < 0:
                return False
    return not any(depth.values())


def listed(name):
    """The name as the list takes it: Asyncify splits the list at commas
    outside brackets, so a name with unbalanced ones (operator<<) has them
    as wildcards, and emcc reads '.', '#' and '?' as a space, '&' and ','
    (so a '...' of varargs is written as wildcards too). A wildcard matches
    the name and perhaps a few more: harmless."""
    if not balanced(name):
        name = re.sub(r'[<>]', '*', name)
    return re.sub(r'[.#?]', '*', name)


if __name__ == '__main__':
    if len(sys.argv) != 2:
        sys.exit('usage: tools/asyncify-list.py PROGRAM.ll')
    main(sys.argv[1])
