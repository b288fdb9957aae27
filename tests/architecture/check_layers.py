#!/usr/bin/env python3
"""Checks the plug-ins' folders against their layers.

Reads the order of building from cmake/Layers.cmake, each folder's declared dependencies from its
CMakeLists.txt and every include line of model/, ui/, "Shared Code/" and host/, and reports:
  - an include of another folder's own header that the folder's CMakeLists.txt does not declare,
  - a declared dependency on a folder of a later subsystem (or across the two plug-ins),
  - a folder's CMakeLists.txt that puts another folder on a target's include path,
  - an include of another folder's header by a relative path (it would pass the build unchecked),
  - an interface of model/include or ui/include including a folder's own header,
  - a cycle between folders,
  - shared code or the host stand-in including a plug-in folder's own headers (the companion
    modules the host stand-in holds may use the plug-ins' interfaces, as a companion plug-in does).

usage: check_layers.py PROJECT_ROOT [--summary]
Exit status 0 when everything follows the layers, 1 otherwise (each fault on a line of its own).
"""
import collections
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
SOURCE_SUFFIXES = ('.cpp', '.h', '.hpp', '.cc')
INTERFACE_FOLDERS = ('model/include', 'ui/include')
# "Shared Code/" folders hand out their headers through the target of their name
# (tz_shared_<folder>); these have further targets that do.
SHARED_TARGETS = {
    'Shared Code/tablerows': {'tz_shared_tablerow_base'},
    'Shared Code/htmltable': {'tz_model_interfaces'},
}


def shared_targets(folder):
    return {'tz_shared_' + folder.split('/', 1)[1]} | SHARED_TARGETS.get(folder, set())


def read_layers(root):
    text = open(os.path.join(root, 'cmake', 'Layers.cmake'), encoding='utf-8').read()
    table = re.search(r'set\(TZ_LAYERS\s+(.*?)\)', text, re.S).group(1)
    words = table.split()
    return {words[i]: int(words[i + 1]) for i in range(0, len(words), 2)}


def strip_comments(cmake):
    return '\n'.join(line.split('#', 1)[0] for line in cmake.splitlines())


def calls(cmake, name):
    """The argument lists of every call of `name` in a CMake text (no nested parentheses needed)."""
    for match in re.finditer(r'\b' + name + r'\s*\(', cmake):
        depth, i = 1, match.end()
        while depth and i < len(cmake):
            depth += {'(': 1, ')': -1}.get(cmake[i], 0)
            i += 1
        yield cmake[match.end():i - 1].split()


def folder_of_target(target):
    for prefix, top in (('tz_model_', 'model'), ('tz_ui_', 'ui')):
        if target.startswith(prefix):
            rest = target[len(prefix):]
            if rest not in ('interfaces', 'resources'):
                return f'{top}/{rest}'
    return None


def declared(root, folder, faults):
    """The targets a folder's subsystem target links, and faults of its include paths."""
    path = os.path.join(root, folder, 'CMakeLists.txt')
    if not os.path.exists(path):
        return set()
    cmake = strip_comments(open(path, encoding='utf-8').read())
    top, name = folder.split('/')
    target = f'tz_{top}_{name}'
    deps = set()
    for args in list(calls(cmake, 'tz_model_subsystem')) + list(calls(cmake, 'tz_ui_subsystem')) + \
            list(calls(cmake, 'tz_plugin_subsystem')):
        if args and args[0] in (name, target) and 'DEPENDS' in args:
            deps.update(args[args.index('DEPENDS') + 1:])
    for args in calls(cmake, 'target_link_libraries'):
        if args and args[0] == target:
            deps.update(a for a in args[1:] if a not in ('PUBLIC', 'PRIVATE', 'INTERFACE'))
    for args in calls(cmake, 'target_include_directories'):
        for arg in args[1:]:
            if arg in ('PUBLIC', 'PRIVATE', 'INTERFACE', 'SYSTEM', 'BEFORE', 'AFTER'):
                continue
            if arg.strip('"') not in ('${CMAKE_CURRENT_SOURCE_DIR}', '${CMAKE_CURRENT_BINARY_DIR}') and \
                    not arg.strip('"').startswith('${CMAKE_CURRENT_SOURCE_DIR}/') or '..' in arg:
                faults.append(f'{folder}/CMakeLists.txt puts {arg} on the include path of {args[0]}: '
                              'declare the folder in DEPENDS instead')
    return deps


def walk_sources(root, folder):
    base = os.path.join(root, folder)
    for dirpath, _, files in os.walk(base):
        for f in sorted(files):
            if f.endswith(SOURCE_SUFFIXES):
                yield os.path.join(dirpath, f)


def main():
    args = [a for a in sys.argv[1:] if not a.startswith('--')]
    root = os.path.abspath(args[0] if args else '.')
    summary = '--summary' in sys.argv
    layers = read_layers(root)
    faults = []

    folders = []
    for top in ('model', 'ui'):
        base = os.path.join(root, top)
        for d in sorted(os.listdir(base)):
            if os.path.isdir(os.path.join(base, d)) and d != 'include':
                folders.append(f'{top}/{d}')
    shared = sorted(f'Shared Code/{d}' for d in os.listdir(os.path.join(root, 'Shared Code'))
                    if os.path.isdir(os.path.join(root, 'Shared Code', d)))
    for f in folders:
        if f not in layers:
            faults.append(f'{f} has no layer in cmake/Layers.cmake')

    owner = collections.defaultdict(set)  # header file name -> folders holding one of that name
    for f in folders + shared + list(INTERFACE_FOLDERS):
        for path in walk_sources(root, f):
            if path.endswith(('.h', '.hpp')):
                owner[os.path.basename(path)].add(f)

    def folder_of_path(path):
        rel = os.path.relpath(path, root)
        for f in folders + shared + list(INTERFACE_FOLDERS):
            if rel == f or rel.startswith(f + os.sep):
                return f
        return None

    deps_of = {f: declared(root, f, faults) for f in folders}
    graph = collections.defaultdict(set)
    for f, deps in deps_of.items():
        for d in deps:
            used = folder_of_target(d)
            if not used or used == f:
                continue
            graph[f].add(used)
            if used not in layers:
                faults.append(f'{f} declares {used}, which has no layer')
            elif f.split('/')[0] != used.split('/')[0]:
                faults.append(f'{f} declares {used}: the plug-ins meet through model/include and ui/include only')
            elif f in layers and layers[used] > layers[f]:
                faults.append(f'{f} (layer {layers[f]}) declares {used} (layer {layers[used]}), a later subsystem')

    includes = 0
    for f in folders + shared:
        plugin = f.split('/')[0]
        for path in walk_sources(root, f):
            text = open(path, encoding='utf-8', errors='replace').read()
            for h in INCLUDE.findall(text):
                beside = os.path.normpath(os.path.join(os.path.dirname(path), h))
                if os.path.exists(beside):
                    targets = {folder_of_path(beside)} - {None}
                else:
                    targets = owner.get(os.path.basename(h), set())
                if not targets or f in targets:
                    continue
                rel = os.path.relpath(path, root)
                includes += 1
                # A header several folders hold: fine when any of them may be included.
                allowed = []
                for t in sorted(targets):
                    if t == 'model/include':
                        allowed.append(True)
                    elif t == 'ui/include':
                        allowed.append(plugin in ('ui', 'model', 'Shared Code'))
                    elif t.startswith('Shared Code/'):
                        allowed.append(f.startswith('Shared Code/') or
                                       bool(shared_targets(t) & deps_of.get(f, set())))
                    elif f.startswith('Shared Code/'):
                        allowed.append(False)
                    else:
                        declared_ok = any(folder_of_target(d) == t for d in deps_of.get(f, set()))
                        ordered = t.split('/')[0] == plugin and layers.get(t, 99) <= layers.get(f, 0)
                        allowed.append(declared_ok and ordered)
                if any(allowed):
                    if os.path.exists(beside) and '/' in h:
                        # A path reaches past the include path, so the build would not stop
                        # an include its folder does not declare.
                        faults.append(f'{rel} includes {h} by its path into {sorted(targets)[0]}: '
                                      'include another folder\'s header by its name')
                    continue
                t = sorted(targets)[0]
                if f.startswith('Shared Code/'):
                    faults.append(f'{rel} includes {h} of {t}: shared code includes interfaces only')
                elif t.split('/')[0] != plugin and not t.startswith('Shared Code/'):
                    faults.append(f'{rel} includes {h} of {t}: the plug-ins meet through model/include and ui/include only')
                elif t in layers and layers[t] > layers.get(f, 0):
                    faults.append(f'{rel} includes {h} of {t}, a later subsystem (layer {layers[t]} over {layers.get(f)}): '
                                  'reach it through its interface in model/include')
                else:
                    faults.append(f'{rel} includes {h} of {t}, which {f}/CMakeLists.txt does not declare')

    # The interfaces stand below every folder: they include no folder's own header.
    for f in INTERFACE_FOLDERS:
        for path in walk_sources(root, f):
            text = open(path, encoding='utf-8', errors='replace').read()
            for h in INCLUDE.findall(text):
                beside = os.path.normpath(os.path.join(os.path.dirname(path), h))
                targets = ({folder_of_path(beside)} if os.path.exists(beside)
                           else owner.get(os.path.basename(h), set())) - {None}
                if targets and not targets & set(INTERFACE_FOLDERS) and not any(
                        t.startswith('Shared Code/') for t in targets):
                    faults.append(f'{os.path.relpath(path, root)} includes {h} of {sorted(targets)[0]}: '
                                  'the interfaces include no folder\'s own header')

    # The host stand-in stands below both plug-ins.
    for path in walk_sources(root, 'host'):
        text = open(path, encoding='utf-8', errors='replace').read()
        for h in INCLUDE.findall(text):
            beside = os.path.normpath(os.path.join(os.path.dirname(path), h))
            if os.path.exists(beside):
                continue
            targets = owner.get(os.path.basename(h), set()) - set(INTERFACE_FOLDERS)
            if targets and not os.path.exists(os.path.join(root, 'host', 'include', h)):
                faults.append(f'{os.path.relpath(path, root)} includes {h} of {sorted(targets)[0]}: '
                              'the host knows nothing of the plug-ins')

    # Cycles between folders, from the declared dependencies (Tarjan's components).
    index, low, stack, on, counter = {}, {}, [], set(), [0]
    cycles = []

    def visit(v):
        index[v] = low[v] = counter[0]
        counter[0] += 1
        stack.append(v)
        on.add(v)
        for w in sorted(graph[v]):
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            comp = []
            while True:
                w = stack.pop()
                on.discard(w)
                comp.append(w)
                if w == v:
                    break
            if len(comp) > 1:
                cycles.append(sorted(comp))

    sys.setrecursionlimit(10000)
    for v in folders:
        if v not in index:
            visit(v)
    for c in cycles:
        faults.append('folders in a cycle: ' + ' '.join(c))

    for fault in faults:
        print(fault)
    if summary or faults:
        print(f'{len(faults)} faults; {includes} includes of other folders checked in {len(folders)} folders')
    return 1 if faults else 0


if __name__ == '__main__':
    sys.exit(main())
