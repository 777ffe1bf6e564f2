#!/usr/bin/env python3
"""Holds the published profile schema to the profiles the project ships.

Every profile in tests/ and docs/ (*.orvane, or JSON whose
"format" is "orvane-profile") and the README's knife example must validate
against schema/orvane-profile-1.schema.json; a set of faulty profiles must
not. With --orvane-table, each inline case is also read by the program, which
must agree: what the schema takes it reads, what the schema refuses it
refuses (exit 1).
"""
import argparse
import copy
import json
import os
import subprocess
import sys
import tempfile

try:
    import jsonschema
except ImportError:
    sys.exit("python3-jsonschema is missing: run scripts/install-deps.sh "
             "(or apt-get install python3-jsonschema) to check the profile schema")

KNIFE_MARK = "saved as `knife.orvane`"
SAW_MARK = "A flying saw cuts while it runs with the web"

VALID = {
    "format": "orvane-profile", "version": 1, "masterRange": 360.0, "interpolation": "natural",
    "headLaw": "line",
    "points": [{"master": 90.0, "slave": 0.0, "law": "modified-sine"}, {"master": 180.0, "slave": 50.0}],
    "machine": {"masterSpeed": 120.0, "speedUnit": "cycles/min", "masterUnit": "deg", "slaveUnit": "mm"},
    "limits": {"velocity": 800.0, "acceleration": 20000.0, "jerk": 2000000.0},
}


EXPORT = {"target": "codesys", "file": "knife.st", "entries": 256, "convention": "inclusive",
          "numberForm": "fixed", "decimals": 6}
EXPORT_INCREMENTS = {"target": "galil", "file": "drive/knife.dmc", "entries": 181, "convention": "inclusive",
                     "numberForm": "increments", "scale": 1000.0, "offset": -5.0}
EXPORT_OPTIMISED = {"target": "kas", "file": "knife.csv", "tolerance": 0.001, "optimised": True,
                    "convention": "inclusive", "numberForm": "shortest"}


def export_changed(edit):
    e = dict(EXPORT)
    edit(e)
    return changed(lambda p: p.update(exports=[e]))


def changed(edit):
    profile = copy.deepcopy(VALID)
    edit(profile)
    return profile


GOOD_CASES = {
    "the full example": VALID,
    "a schema name first": {"$schema": "orvane-profile-1.schema.json", **VALID},
    "a range of 0 and no points": changed(lambda p: p.update(masterRange=0, points=[])),
    "empty limits without a machine": changed(lambda p: (p.pop("machine"), p.update(limits={}))),
    "a cycle time and a jump tolerance": changed(
        lambda p: p["machine"].update(cycleTime=0.001, jumpTolerance=1e-9)),
    "the minimum": {"format": "orvane-profile", "version": 1, "masterRange": 1, "interpolation": "line",
                    "points": []},
    "drive exports": changed(lambda p: p.update(exports=[dict(EXPORT), dict(EXPORT_INCREMENTS),
                                                         dict(EXPORT_OPTIMISED)])),
    "no exports": changed(lambda p: p.update(exports=[])),
    "values set at the knots": changed(lambda p: (
        p.update(headLaw="poly7", headVelocity=0.5, headAcceleration=-0.001),
        p["points"][0].update(law="poly5", velocity=1.5, acceleration=0.0),
        p["points"][1].update(velocity=-2.0))),
}

BAD_CASES = {
    "no format": changed(lambda p: p.pop("format")),
    "another format": changed(lambda p: p.update(format="points")),
    "version 2": changed(lambda p: p.update(version=2)),
    "no points": changed(lambda p: p.pop("points")),
    "a negative range": changed(lambda p: p.update(masterRange=-1)),
    "an unknown key": changed(lambda p: p.update(masterrange=1)),
    "an unknown interpolation": changed(lambda p: p.update(interpolation="cubic")),
    "an unknown law": changed(lambda p: p["points"][0].update(law="sine")),
    "a point without a slave": changed(lambda p: p["points"][1].pop("slave")),
    "a point as an array": changed(lambda p: p["points"].append([1.0, 2.0])),
    "a key in a point": changed(lambda p: p["points"][0].update(lwa="line")),
    "a speed of 0": changed(lambda p: p["machine"].update(masterSpeed=0)),
    "a speed unit of rpm": changed(lambda p: p["machine"].update(speedUnit="rpm")),
    "a machine without a speed": changed(lambda p: p["machine"].pop("masterSpeed")),
    "a cycle time of 0": changed(lambda p: p["machine"].update(cycleTime=0)),
    "a jump tolerance as text": changed(lambda p: p["machine"].update(jumpTolerance="1e-6")),
    "a negative limit": changed(lambda p: p["limits"].update(jerk=-1)),
    "a key in the limits": changed(lambda p: p["limits"].update(snap=1)),
    "limits without a machine": changed(lambda p: p.pop("machine")),
    "a schema name that is not a string": changed(lambda p: p.update({"$schema": 1})),
    "exports as an object": changed(lambda p: p.update(exports={})),
    "an unknown target": export_changed(lambda e: e.update(target="plc")),
    "an export without a file": export_changed(lambda e: e.pop("file")),
    "an export file out of the folder": export_changed(lambda e: e.update(file="../knife.st")),
    "an absolute export file": export_changed(lambda e: e.update(file="/tmp/knife.st")),
    "entries and a tolerance": export_changed(lambda e: e.update(tolerance=0.01)),
    "neither entries nor a tolerance": export_changed(lambda e: e.pop("entries")),
    "one entry": export_changed(lambda e: e.update(entries=1)),
    "optimised without a tolerance": export_changed(lambda e: e.update(optimised=True)),
    "fixed without decimals": export_changed(lambda e: e.pop("decimals")),
    "decimals with float32": export_changed(lambda e: e.update(numberForm="float32")),
    "increments without a scale": export_changed(lambda e: (e.pop("decimals"), e.update(numberForm="increments"))),
    "an unknown convention": export_changed(lambda e: e.update(convention="closed")),
    "a key in an export": export_changed(lambda e: e.update(points=12)),
    "a velocity as text": changed(lambda p: p["points"][0].update(velocity="1.0")),
    "a head acceleration as text": changed(lambda p: p.update(headAcceleration="0")),
}


def knife_example(readme, mark=KNIFE_MARK):
    lines = open(readme, encoding="utf-8").read().splitlines()
    start = next(i for i, line in enumerate(lines) if mark in line)
    block = []
    for line in lines[start + 1:]:
        if line.startswith("    "):
            block.append(line[4:])
        elif block and line.strip():
            break
    return "\n".join(block)


def profile_files(root):
    for top in ("tests", "docs"):
        for folder, _, names in os.walk(os.path.join(root, top)):
            for name in sorted(names):
                path = os.path.join(folder, name)
                if name.endswith(".orvane"):
                    yield path
                elif name.endswith(".json"):
                    try:
                        with open(path, encoding="utf-8") as f:
                            document = json.load(f)
                    except (ValueError, UnicodeDecodeError):
                        continue
                    if isinstance(document, dict) and document.get("format") == "orvane-profile":
                        yield path


def reads(orvane_table, profile):
    with tempfile.NamedTemporaryFile("w", suffix=".orvane", delete=False, encoding="utf-8") as f:
        json.dump(profile, f)
    try:
        run = subprocess.run([orvane_table, "--samples", f.name], capture_output=True, text=True)
    finally:
        os.unlink(f.name)
    if run.returncode not in (0, 1):
        raise RuntimeError(f"orvane-table exited {run.returncode}: {run.stderr}")
    return run.returncode == 0, run.stderr.strip()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", required=True)
    parser.add_argument("--orvane-table")
    args = parser.parse_args()
    with open(os.path.join(args.root, "schema", "orvane-profile-1.schema.json"), encoding="utf-8") as f:
        schema = json.load(f)
    jsonschema.Draft202012Validator.check_schema(schema)
    validator = jsonschema.Draft202012Validator(schema)
    failures = []

    shipped = [(path, open(path, encoding="utf-8").read()) for path in profile_files(args.root)]
    shipped.append(("README.md (the knife example)", knife_example(os.path.join(args.root, "README.md"))))
    shipped.append(("README.md (the flying saw)", knife_example(os.path.join(args.root, "README.md"), SAW_MARK)))
    if len(shipped) < 2:
        failures.append("no profiles found under tests/ and docs/")
    for name, text in shipped:
        errors = [e.message for e in validator.iter_errors(json.loads(text))]
        if errors:
            failures.append(f"{name}: {errors[0]}")

    for name, profile in GOOD_CASES.items():
        errors = [e.message for e in validator.iter_errors(profile)]
        if errors:
            failures.append(f"valid case '{name}' refused by the schema: {errors[0]}")
        if args.orvane_table:
            ok, message = reads(args.orvane_table, profile)
            if not ok:
                failures.append(f"valid case '{name}' refused by orvane-table: {message}")
    for name, profile in BAD_CASES.items():
        if validator.is_valid(profile):
            failures.append(f"faulty case '{name}' passes the schema")
        if args.orvane_table:
            ok, _ = reads(args.orvane_table, profile)
            if ok:
                failures.append(f"faulty case '{name}' read by orvane-table")

    for failure in failures:
        print(failure, file=sys.stderr)
    print(f"{len(shipped)} shipped profiles, {len(GOOD_CASES)} valid and {len(BAD_CASES)} faulty cases checked")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
