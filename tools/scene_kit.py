#!/usr/bin/env python3
"""What the scene generators share: colours, the object tree that becomes a
scene file, and the writer that lays the file out one object per block and
one component per line (short enough to read and to diff).

Used by menu/gen_menu_scenes.py, career/gen_level_scene.py and
run/gen_endless_scene.py.
"""

import json
import os
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))


# ---- colours ---------------------------------------------------------------


def rgba(hex_colour, alpha=None):
    """'#RRGGBB' (+ alpha 0..1) as '#RRGGBBAA'."""
    h = hex_colour.lstrip("#")[:6]
    if alpha is None:
        return "#" + h.upper()
    return "#%s%02X" % (h.upper(), round(alpha * 255))


def shade(hex_colour, k):
    h = hex_colour.lstrip("#")
    r, g, b = (int(h[i:i + 2], 16) for i in (0, 2, 4))
    return "#%02X%02X%02X" % (min(255, round(r * k)), min(255, round(g * k)), min(255, round(b * k)))


def mix(a, b, t):
    a, b = a.lstrip("#"), b.lstrip("#")
    return "#" + "".join("%02X" % round(int(a[i:i + 2], 16) * (1 - t) + int(b[i:i + 2], 16) * t) for i in (0, 2, 4))


# ---- the object tree -----------------------------------------------------


class Node:
    """One scene object; `template` makes it an instance of a template, and
    `extra` keys (position, scale, set, ...) go into its description."""

    def __init__(self, name, parent=None, active=True, tag=None, template=None, **extra):
        self.name = name
        self.parent = parent
        self.active = active
        self.tag = tag
        self.template = template
        self.children = []
        self.components = []
        self.extra = extra
        if parent is not None:
            assert all(c.name != name for c in parent.children), "two '%s' under %s" % (name, parent.path)
            parent.children.append(self)

    @property
    def path(self):
        return self.name if self.parent is None else self.parent.path + "/" + self.name

    def find(self, path):
        """The descendant at a path of child names ("Inner/Pause")."""
        node = self
        for name in path.split("/"):
            node = next(c for c in node.children if c.name == name)
        return node

    def add(self, type_name, **fields):
        comp = {"type": type_name}
        comp.update(fields)
        self.components.append(comp)
        return comp

    def json(self):
        o = {"name": self.name}
        if self.template:
            o["template"] = self.template
        if self.tag:
            o["tag"] = self.tag
        if not self.active:
            o["active"] = False
        o.update(self.extra)
        if self.components:
            o["components"] = self.components
        if self.children:
            o["children"] = [c.json() for c in self.children]
        return o


def scene(comment, roots):
    return {"format": "scene", "version": 1, "_comment": comment, "objects": [r.json() for r in roots]}


# ---- output --------------------------------------------------------------


def dump_object(o, indent):
    """One object per block and each component on one line: short enough to
    read and to diff."""
    pad = " " * indent
    lines = [pad + "{"]
    keys = list(o.keys())
    for i, k in enumerate(keys):
        comma = "," if i < len(keys) - 1 else ""
        if k == "components":
            lines.append(pad + '  "components": [')
            for j, c in enumerate(o[k]):
                lines.append(pad + "    " + json.dumps(c, ensure_ascii=False) + ("," if j < len(o[k]) - 1 else ""))
            lines.append(pad + "  ]" + comma)
        elif k == "children":
            lines.append(pad + '  "children": [')
            for j, c in enumerate(o[k]):
                lines.append(dump_object(c, indent + 4) + ("," if j < len(o[k]) - 1 else ""))
            lines.append(pad + "  ]" + comma)
        else:
            lines.append(pad + "  " + json.dumps(k) + ": " + json.dumps(o[k], ensure_ascii=False) + comma)
    lines.append(pad + "}")
    return "\n".join(lines)


def generated_note(script=None):
    """The line a generated file carries: which script wrote it, and how to
    run it again. tools/check_generated.py reruns every generator and fails
    on any difference, so edit the script, never its output."""
    script = script or os.path.relpath(os.path.abspath(sys.argv[0]), ROOT)
    return "written by %s: edit it and run 'python3 %s' from the repository root" % (script, script)


def with_generated_note(doc, script=None):
    """`doc` with the generated line right after its format and version."""
    out = {}
    for k, v in doc.items():
        if k == "generated":
            continue
        out[k] = v
        if k == "version":
            out["generated"] = generated_note(script)
    return out


def write(relative, doc):
    """A scene ("objects": [...]) or a template ("object": {...})."""
    doc = with_generated_note(doc)
    body = "objects" if "objects" in doc else "object"
    head = {k: v for k, v in doc.items() if k != body}
    text = "{\n" + "".join("  %s: %s,\n" % (json.dumps(k), json.dumps(v)) for k, v in head.items())
    if body == "objects":
        text += '  "objects": [\n' + ",\n".join(dump_object(o, 4) for o in doc["objects"]) + "\n  ]\n}\n"
    else:
        text += '  "object":\n' + dump_object(doc["object"], 2) + "\n}\n"
    assert json.loads(text) == doc
    with open(os.path.join(ROOT, relative), "w", encoding="utf-8") as f:
        f.write(text)
    print("wrote", relative)
