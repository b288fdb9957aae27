"""Every command a page of the manual (README.md, docs/*.md) shows, run as a reader would, in a
folder of this run's own, removed when it ends.

  RunDocCommands.py <host> <repository> <page> [<build tree>]
    A block fenced as ```sh is commands: each runs through `sh -e` in its own shell, in order,
    from a folder that holds a fresh copy of the repository's examples/ (shared by the page's
    blocks, so a block may use what one before it made), with the host program first on the
    PATH as "tabrova-host", HOME and TMPDIR folders of the run's own. A block whose every
    line is "./scripts/NAME" is the set-up, which CI runs itself: each script is only checked
    to be there and runnable. Other blocks (```text, ```lua, indented ones) are not run.
    Prints each block, what it printed and, for one that failed, "The command ended with
    status N."; exits 1 when any failed. Before the commands, every folder or file of tests/
    and examples/ the page names must be there, and, with the build tree, every test it names
    in backquotes (`HostProgram.X`, a "*" standing for any characters) one that CTest has. The
    user's pages point to examples, not tests: a page other than docs/building.md that names a
    test (a name starting "HostProgram.", or in backquotes one that CTest has) fails, each named.
"""
import os
import fnmatch
import functools
import re
import shutil
import subprocess
import sys
import tempfile

host, repository, page = sys.argv[1], sys.argv[2], sys.argv[3]
build = sys.argv[4] if len(sys.argv) > 4 else None

def blocks(text):
    """The ```sh blocks of a Markdown text, each with the line it starts on."""
    found, lines, start, inside, kind = [], [], 0, False, ''
    for number, line in enumerate(text.splitlines(), 1):
        fence = re.match(r'^\s*```\s*(\S*)', line)
        if fence and not inside:
            inside, kind, lines, start = True, fence.group(1), [], number + 1
        elif fence and inside:
            inside = False
            if kind == 'sh':
                found.append((start, '\n'.join(lines) + '\n'))
        elif inside:
            lines.append(line)
    return found

def missing_citations(text):
    """What the page names as showing a feature that is not there: folders and files of tests/
    and examples/, and tests CTest does not have."""
    missing = []
    for cited in sorted(set(re.findall(r'(?<![\w/.])((?:tests|examples)/[\w/.-]*\w)', text))):
        if not os.path.exists(os.path.join(repository, cited)):
            missing.append(f'{cited} is not in the repository')
    if build:
        tests = ctest_names()
        for cited in sorted(set(re.findall(r'`(HostProgram\.[\w.*]+)`', text))):
            if not fnmatch.filter(tests, cited):
                missing.append(f'{cited} is no test of the build')
    return missing

def named_tests(text, tests):
    """The tests a page names: a name starting "HostProgram.", and any name in backquotes that is
    one of the build's tests."""
    named = set(re.findall(r'(?<![\w.])(HostProgram\.[\w.*<>]*[\w*>])', text))
    named.update(word for word in re.findall(r'`([^`\s]+)`', text) if word in tests)
    return sorted(named)

@functools.lru_cache(maxsize=None)
def ctest_names():
    """The tests of the build tree, when one was given."""
    if not build:
        return []
    listed = subprocess.run(['ctest', '--test-dir', build, '-N'], capture_output=True, text=True).stdout
    return tuple(re.findall(r'Test +#\d+: (\S+)', listed))

with open(page, encoding='utf-8') as markdown:
    text = markdown.read()
commands = blocks(text)
name = os.path.relpath(page, repository)
missing = missing_citations(text)
if name != os.path.join('docs', 'building.md'):
    missing += [f'the test {test}: a user is pointed to an example, the tests are listed in docs/building.md'
                for test in named_tests(text, set(ctest_names()))]
for what in missing:
    print(f'{name} names {what}')
with tempfile.TemporaryDirectory(prefix='tz-docs-') as folder:
    programs = os.path.join(folder, 'bin')
    home = os.path.join(folder, 'home')
    temporary = os.path.join(folder, 'tmp')
    work = os.path.join(folder, 'work')
    for made in (programs, home, temporary, work):
        os.makedirs(made)
    shutil.copytree(os.path.join(repository, 'examples'), os.path.join(work, 'examples'), symlinks=True)
    program = os.path.join(programs, 'tabrova-host')
    with open(program, 'w', encoding='utf-8') as wrapper:
        wrapper.write('#!/bin/sh\nexec ' + "'" + os.path.abspath(host).replace("'", "'\\''") + "'" + ' "$@"\n')
    os.chmod(program, 0o755)
    environment = dict(os.environ, PATH=programs + os.pathsep + os.environ.get('PATH', '/usr/bin:/bin'),
                       HOME=home, TMPDIR=temporary)
    failures = 0
    for start, block in commands:
        print(f'\n-- {name}, line {start}\n$ ' + block.rstrip('\n').replace('\n', '\n$ '))
        sys.stdout.flush()
        lines = [line.strip() for line in block.splitlines() if line.strip()]
        if lines and all(re.fullmatch(r'\./scripts/[A-Za-z0-9_.-]+', line) for line in lines):
            for line in lines:
                script = os.path.join(repository, line)
                if not (os.path.isfile(script) and os.access(script, os.X_OK)):
                    print(f'{line} is not a runnable script of the repository')
                    failures += 1
            continue
        status = subprocess.call(['sh', '-e', '-c', block], cwd=work, env=environment, stderr=subprocess.STDOUT)
        if status != 0:
            failures += 1
            print(f'The command ended with status {status}.')
    print(f'\n{failures} of {len(commands)} block(s) of {name} failed.')
    sys.exit(1 if failures or missing else 0)
