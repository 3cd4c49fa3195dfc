#!/usr/bin/env python3
"""Recomputes the scene's matrix products, inverses, view transforms, depth fitting and
projections with numpy from the definitions, and compares them with the values the C++ test
wrote. Usage: numpycheck.py CASES_FILE. Prints every disagreement; exits 1 when there is one.

Conventions: points are row vectors, p' = p L + t, with a 4 x 3 matrix holding L in rows 0-2
and t in row 3. Camera space has x right, y up and the camera looking down -z."""
import sys

import numpy as np

RTOL = 1e-4
ATOL = 1e-4


def affine(values):
    m = np.array(values, dtype=np.float64).reshape(4, 3)
    h = np.zeros((4, 4))
    h[:, :3] = m
    h[3, 3] = 1.0
    return h


def as4x3(h):
    return h[:, :3]


def look_at(eye, target, up):
    n = eye - target
    n /= np.linalg.norm(n)
    u = np.cross(up, n)
    u /= np.linalg.norm(u)
    v = np.cross(n, u)
    v /= np.linalg.norm(v)
    h = np.identity(4)
    h[:3, 0] = u
    h[:3, 1] = v
    h[:3, 2] = n
    h[3, :3] = [-np.dot(eye, u), -np.dot(eye, v), -np.dot(eye, n)]
    return h


def project(p, kind, scale, near, far, aspect, sx, sy):
    x, y, z = p
    if kind == 1:
        if z >= 0:
            return p
        h = scale / -z
        return np.array([x * h * sx, y * h * sy, far * (1 - near / -z) / (far - near)])
    return np.array([x / scale * sx, y / (scale * aspect) * sy, -(z + near) / (far - near)])


def main(path):
    failures = []
    checked = 0

    def check(label, ours, theirs, rtol=RTOL, atol=ATOL):
        nonlocal checked
        checked += 1
        ours = np.asarray(ours, dtype=np.float64)
        theirs = np.asarray(theirs, dtype=np.float64)
        scale = max(1.0, float(np.max(np.abs(theirs))))
        if not np.allclose(ours, theirs, rtol=rtol, atol=atol * scale):
            failures.append(f"{label}: ours {ours.tolist()} numpy {theirs.tolist()}")

    with open(path) as f:
        lines = [line.split() for line in f if line.strip()]
    i = 0
    while i < len(lines):
        words = lines[i]
        what, name = words[0], words[1]
        values = [float(w) for w in words[2:]]
        i += 1
        if what == "matrix":
            a, b = affine(values[0:12]), affine(values[12:24])
            product, det = values[24:36], values[36]
            check(f"{name} product", product, as4x3(a @ b).ravel())
            check(f"{name} determinant", [det], [np.linalg.det(a[:3, :3])], rtol=1e-9, atol=1e-9)
            if len(values) > 37:
                check(f"{name} inverse", values[37:49], as4x3(np.linalg.inv(a)).ravel(),
                      rtol=1e-7, atol=1e-9)
            point, mapped = np.array(values[49:52]), values[52:55]
            check(f"{name} point", mapped, (np.append(point, 1.0) @ a)[:3])
        elif what == "camera":
            eye, target, up = (np.array(values[k:k + 3], dtype=np.float64) for k in (0, 3, 6))
            width, aspect, kind, sx, sy = values[9:14]
            box_min, box_max = np.array(values[14:17]), np.array(values[17:20])
            view, scale, near, far = values[20:32], values[32], values[33], values[34]
            points = values[35:]
            expected_view = look_at(eye, target, up)
            check(f"{name} view matrix", view, as4x3(expected_view).ravel())
            expected_scale = (width * 0.5 if kind == 0 else
                              2.0 * np.linalg.norm(target - eye) / width)
            check(f"{name} projection scale", [scale], [expected_scale])
            corners = np.array([[x, y, z, 1.0] for x in (box_min[0], box_max[0])
                                for y in (box_min[1], box_max[1])
                                for z in (box_min[2], box_max[2])]) @ expected_view
            zmin, zmax = corners[:, 2].min(), corners[:, 2].max()
            t = max(-zmax - 1000.0, 0.00001)
            check(f"{name} near", [near], [max(t - 1000.0, 1.0)])
            check(f"{name} far", [far], [-zmin + 1000.0])
            for k in range(0, len(points), 6):
                world, ours = np.array(points[k:k + 3]), points[k + 3:k + 6]
                in_camera = (np.append(world, 1.0) @ expected_view)[:3]
                check(f"{name} point {k // 6}", ours,
                      project(in_camera, int(kind), expected_scale, near, far, aspect, sx, sy))
        else:
            failures.append(f"unknown line {what}")
    for failure in failures:
        print(failure)
    print(f"{checked} values checked, {len(failures)} disagreements")
    return 1 if failures or checked == 0 else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
