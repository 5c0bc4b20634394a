#!/usr/bin/env python3
"""fueldesk export against the ageing run, on a demo directory.

The ageing summary (OVERDUE, headless, on the printer) writes each listed customer's
balance into the annex and prints the grand total. The journal of the same items,
read by hledger (and by ledger where it is installed), must give every customer's
receivable and the grand total to the cent, and pass `hledger check`; the CSV read
back with the csv module must give the same totals.

    export_test.py BIN_DIR SCRATCH_DIR

Exit 77 (skipped) when hledger is not installed.
"""
import csv
import decimal
import io
import os
import re
import shutil
import subprocess
import sys

D = decimal.Decimal
failures = []


def fail(what):
    failures.append(what)
    print("FAIL: " + what, file=sys.stderr)


def run(args, env=None, keys=None):
    e = dict(os.environ)
    for k in ("FUELDESK_KEYS", "FUELDESK_SCREEN", "FUELDESK_DATA", "FUELDESK_PRINTER"):
        e.pop(k, None)
    e.update(env or {})
    return subprocess.run(args, env=e, capture_output=True, text=True, input=keys)


def money(text):
    return D(text.replace("$", "").replace(",", ""))


def main():
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    bin_dir, scratch = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    if not shutil.which("hledger"):
        print("SKIP: hledger is not installed (scripts/setup.sh installs it)")
        return 77
    fueldesk, qzdump = os.path.join(bin_dir, "fueldesk"), os.path.join(bin_dir, "qzdump")
    work = os.path.join(scratch, "export")
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    data = os.path.join(work, "demo")
    made = run([fueldesk, "demo", data, "--customers", "80"], {"FUELDESK_CLOCK": "1991-01-15 09:00:00"})
    if made.returncode != 0:
        fail("fueldesk demo: " + made.stderr)
        return 1

    clock = {"FUELDESK_CLOCK": "1991-01-31 22:00:00"}
    keys = os.path.join(work, "ageing.keys")
    with open(keys, "w") as f:
        f.write("01/31/91{Enter}P{Enter}N{Enter}1{Enter}9999{Enter}S{Enter}")
    printed = os.path.join(work, "ageing.prn")
    aged = run([fueldesk, "run", "OVERDUE", data],
               dict(clock, FUELDESK_KEYS=keys, FUELDESK_PRINTER=printed,
                    FUELDESK_SCREEN=os.path.join(work, "ageing.screen")))
    if aged.returncode != 0:
        fail("the ageing run exited %d: %s" % (aged.returncode, aged.stderr))
        return 1
    report = open(printed, encoding="latin-1").read().replace("\r", "").splitlines()
    rule = [i for i, line in enumerate(report) if "=========" in line]
    if not rule:
        fail("no grand totals in the ageing report")
        return 1
    # The line under the rule: CURRENT, 60-90 and the grand total.
    grand_total = money(report[rule[-1] + 1].split()[2])

    annex = run([qzdump, "--csv", os.path.join(data, "CUSTANEX.QZD")])
    balances = {}
    for row in csv.DictReader(io.StringIO(annex.stdout)):
        value = D(row["open_balance"].strip() or "0")
        if value != 0:
            balances[int(row["record"]) - 1] = value
    if not balances:
        fail("the ageing left no customer with a balance")

    def compare(tool, per_customer):
        if per_customer != balances:
            for n in sorted(set(per_customer) | set(balances)):
                if per_customer.get(n, 0) != balances.get(n, 0):
                    fail("%s: customer %d owes %s, the ageing says %s" % (tool, n, per_customer.get(n), balances.get(n)))
        total = sum(per_customer.values(), D(0))
        if total != grand_total:
            fail("%s: receivables %s, the ageing's grand total %s" % (tool, total, grand_total))

    def receivables(rows):  # (account, amount text) -> customer number -> balance
        out = {}
        for account, amount in rows:
            m = re.match(r"assets:receivable:(\d+)( |$)", account)
            if m and money(amount) != 0:
                out[int(m.group(1))] = out.get(int(m.group(1)), D(0)) + money(amount)
        return out

    journal = os.path.join(work, "items.journal")
    exported = run([fueldesk, "export", data, "--to", "01/31/91", "--output", journal], clock)
    if exported.returncode != 0 or exported.stderr:
        fail("export exited %d: %s" % (exported.returncode, exported.stderr))
        return 1
    for args in (["check"], ["check", "--strict"]):
        checked = run(["hledger", "-f", journal] + args)
        if checked.returncode != 0:
            fail("hledger %s: %s" % (" ".join(args), checked.stderr))
    hledger = run(["hledger", "-f", journal, "bal", "assets:receivable", "-O", "csv"])
    rows = list(csv.reader(io.StringIO(hledger.stdout)))[1:]
    compare("hledger", receivables((r[0], r[1]) for r in rows if r[0] != "total"))
    everything = run(["hledger", "-f", journal, "bal", "-O", "csv"])
    if list(csv.reader(io.StringIO(everything.stdout)))[-1][1] != "0":
        fail("the journal's accounts do not sum to 0: " + everything.stdout)

    if shutil.which("ledger"):
        led = run(["ledger", "-f", journal, "bal", "--flat", "--no-total", "--format",
                   "%(account)\t%(quantity(scrub(display_total)))\n", "^assets:receivable:"])
        if led.returncode != 0:
            fail("ledger bal: " + led.stderr)
        compare("ledger", receivables(tuple(line.split("\t")) for line in led.stdout.splitlines() if line))
    else:
        print("note: ledger is not installed; its balance is not compared")

    table = run([fueldesk, "export", data, "--to", "01/31/91", "--format", "csv"], clock)
    per_customer = {}
    for row in csv.DictReader(io.StringIO(table.stdout)):
        if row["account"].startswith("assets:receivable:"):
            n = int(row["customer"])
            per_customer[n] = per_customer.get(n, D(0)) + D(row["item_total"])
        if row["item_type"] == "L" and row["account"].startswith("assets:"):
            fail("a load reached the receivables: " + str(row))
    compare("csv", {n: v for n, v in per_customer.items() if v != 0})

    if not failures:
        print("PASS: %d customers and the grand total %s agree with the ageing" % (len(balances), grand_total))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
