"""Jobs of the host program on a workspace folder of this run's own, removed when it ends, as a
user runs them on a folder of their own data.

  RunInWorkspace.py <host> <file in the workspace or -> <argument>... [--then <argument>...]...
    The host with the arguments, "WORKSPACE" at the start of one standing for the fresh folder;
    each "--then" starts the next run, on the same sandbox, once the one before ended well.
    Then, unless "-", that file of the workspace, printed after its name.
"""
import os
import subprocess
import sys
import tempfile

host, shown, arguments = sys.argv[1], sys.argv[2], sys.argv[3:]
with tempfile.TemporaryDirectory(prefix='tz-workspace-') as folder:
    workspace = os.path.join(folder, 'workspace')
    runs, run = [], []
    for argument in arguments:
        if argument == '--then':
            runs.append(run)
            run = []
        else:
            run.append(workspace + argument[len('WORKSPACE'):] if argument.startswith('WORKSPACE') else argument)
    runs.append(run)
    for run in runs:
        sys.stdout.flush()
        status = subprocess.call([host, '--sandbox', os.path.join(folder, 'sandbox')] + run)
        if status != 0:
            sys.exit(status)
    if shown != '-':
        print(shown + ':')
        sys.stdout.flush()
        with open(os.path.join(workspace, shown), encoding='utf-8', errors='replace') as text:
            sys.stdout.write(text.read())
