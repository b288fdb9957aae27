#!/usr/bin/env python3
"""Cuts the Lua reference page and the scripting documentation site into the pieces the model
plug-in compiles in.

reference OUT TEXT OVERVIEW CSS
                             writes luaBlocks (the page, made from the entries of TEXT and the
                             overview) and styleSheet (the stylesheet)
documentation OUT FOLDER     writes dataBlocks (one ";FILE;" record per file of the folder, its
                             content in base64) and dataBlocksDateTime, a stamp made from the
                             content, so that any change of a file gives another stamp
"""
import base64
import hashlib
import os
import sys
import time

PIECE = 1024


def literal(data: bytes) -> str:
    out = ['"']
    for b in data:
        c = chr(b)
        if c == '"' or c == '\\':
            out.append('\\' + c)
        elif 32 <= b < 127 and c != '?':
            out.append(c)
        else:
            out.append('\\%03o' % b)
    out.append('"')
    return ''.join(out)


def pieces(data: bytes, size: int = PIECE):
    return [data[i:i + size] for i in range(0, len(data), size)] or [b'']


def write(out_path: str, text: str):
    old = None
    if os.path.exists(out_path):
        with open(out_path, encoding='utf-8') as f:
            old = f.read()
    if old != text:
        with open(out_path, 'w', encoding='utf-8') as f:
            f.write(text)


def escape(text):
    return text.replace('&', '&amp;').replace('<', '&lt;').replace('>', '&gt;').replace('"', '&quot;')


def entry(line):
    """One entry: 'CALL -> RESULTS :: TEXT' and a ' || PARAMETER: DESCRIPTION' per parameter
    described. CALL is name(...) for a global, CLASS.name(...) for a function called on the
    class, CLASS:name(...) for a method of an object."""
    parts = line.split(' || ')
    call, text = parts[0].split(' :: ', 1)
    signature, results = call.split(' -> ', 1)
    name, args = signature.split('(', 1)
    args = args[:-1] if args.endswith(')') else args
    described = {}
    for part in parts[1:]:
        parameter, description = part.split(': ', 1)
        described[parameter] = description
    parameters = [a.strip() for a in args.split(',')] if args.strip() else []
    for parameter in described:
        if parameter not in parameters:
            raise SystemExit('%s: "%s" is no parameter of %s' % (sys.argv[0], parameter, name))
    return name, parameters, described, results, text


def usage(name, parameters, results):
    """How a script writes the call: a method on an object of the class (in lower case), a
    class function on the class, a global as it is."""
    call = '%s(%s)' % (name, ', '.join(parameters))
    if ':' in name:
        kind, method = name.split(':', 1)
        call = '%s:%s(%s)' % (kind.lower(), method, ', '.join(parameters))
    return call if results == 'nothing' else 'local result = ' + call


def page(entries_path, overview_path):
    """The reference page: each section of the entries, each entry with its parameters,
    results and an example of its call."""
    sections = []
    with open(entries_path, encoding='utf-8') as f:
        for line in f:
            line = line.rstrip('\n')
            if line.startswith('# '):
                sections.append((line[2:], []))
            elif line.strip():
                sections[-1][1].append(entry(line))
    with open(overview_path, encoding='utf-8') as f:
        overview = f.read()
    out = ['<!DOCTYPE html PUBLIC "-//W3C//DTD XHTML 1.0 Strict//EN" "http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd">',
           '<html>', '<head>', '<meta http-equiv="Content-Type" content="text/html; charset=UTF-8"/>',
           '<title>Lua Documentation</title>', '<link rel="stylesheet" href="ldoc.css" type="text/css"/>', '</head>',
           '<body>', '<div id="container">', '<div id="product"><h1>Tabrova Zodi Lua Documentation</h1></div>',
           '<div id="navigation">', '<h2>Contents</h2>', '<ul>', '<li><a href="#Overview">Overview</a></li>',
           '<li><a href="#Debugging">Debugging Lua</a></li>', '<li><a href="#Summary">Summary</a></li>']
    for title, _ in sections:
        out.append('<li><a href="#%s">%s</a></li>' % (escape(title.replace(' ', '_')), escape(title)))
    out += ['</ul>', '</div>', '<div id="content">', overview.strip(),
            '<h2><a name="Summary"></a>Summary of classes and methods exposed to the Lua language</h2>']
    for title, entries in sections:
        out.append('<h2><a name="%s"></a>%s</h2>' % (escape(title.replace(' ', '_')), escape(title)))
        out.append('<table class="function_list">')
        for name, parameters, _, _, text in entries:
            anchor = name.replace('.', ':')
            out.append('<tr><td class="name"><a href="#%s">%s</a></td><td class="summary">%s</td></tr>'
                       % (escape(anchor), escape(name), escape(text)))
        out.append('</table>')
        out.append('<dl class="function">')
        for name, parameters, described, results, text in entries:
            # Entries are anchored by the name as the Lua state holds it: CLASS:name.
            anchor = name.replace('.', ':')
            out += ['<dt id="%s">%s(%s)</dt>' % (escape(anchor), escape(name), escape(', '.join(parameters))),
                    '<dd>%s' % escape(text), '<h3>Parameters:</h3>']
            if parameters:
                out.append('<ul class="parameters">')
                for parameter in parameters:
                    description = described.get(parameter)
                    out.append('<li><code>%s</code>%s</li>'
                               % (escape(parameter), ': ' + escape(description) if description else ''))
                out.append('</ul>')
            else:
                out.append('<p>none</p>')
            out += ['<h3>Returns:</h3><p>%s</p>' % escape(results),
                    '<h3>Usage:</h3><pre class="example">%s</pre>' % escape(usage(name, parameters, results)), '</dd>']
        out.append('</dl>')
    out += ['</div>', '</div>', '</body>', '</html>']
    return ('\n'.join(out) + '\n').encode('utf-8')


def reference(out_path, entries, overview, css):
    html = page(entries, overview)
    with open(css, 'rb') as f:
        style = f.read()
    lines = ['// Made from resources/lua by cmake/CutResources.py; not to be edited.',
             '#include "TBLUAReference.h"', '', 'const char* const luaBlocks[] = {']
    lines += ['    ' + literal(p) + ',' for p in pieces(html)]
    lines += ['    nullptr,', '};', '', 'const char* const styleSheet =']
    lines += ['    ' + literal(p) for p in pieces(style)]
    lines[-1] += ';'
    write(out_path, '\n'.join(lines) + '\n')


def documentation(out_path, folder):
    records = []
    digest = hashlib.sha1()
    for base, dirs, files in os.walk(folder):
        dirs.sort()
        for name in sorted(files):
            full = os.path.join(base, name)
            relative = ':' + ':'.join(os.path.relpath(full, folder).split(os.sep))
            with open(full, 'rb') as f:
                content = f.read()
            digest.update(relative.encode('utf-8') + b'\0' + content)
            encoded = base64.b64encode(content)
            head = b';FILE;' + relative.encode('utf-8') + b';BASE64_CONTENT;'
            first = PIECE - len(head) if len(head) < PIECE else 0
            records.append(head + encoded[:first])
            records += pieces(encoded[first:]) if len(encoded) > first else []
    seconds = 1600000000 + int(digest.hexdigest()[:12], 16) % 400000000
    stamp = time.asctime(time.gmtime(seconds))
    lines = ['// Made from resources/lua/scripting by cmake/CutResources.py; not to be edited.',
             '#include "ExpandScriptDocumentation.h"', '', 'const char* const dataBlocks[] = {']
    lines += ['    ' + literal(r) + ',' for r in records]
    lines += ['    nullptr,', '};', '', 'const char* const dataBlocksDateTime = ' + literal(stamp.encode()) + ';']
    write(out_path, '\n'.join(lines) + '\n')


if __name__ == '__main__':
    if sys.argv[1] == 'reference':
        reference(*sys.argv[2:6])
    else:
        documentation(*sys.argv[2:4])
