#!/usr/bin/env python3
"""floptrack on the kernel floppy driver, in a small Linux under QEMU.

QEMU emulates a PC floppy controller whose 3.5" drive takes the 800 kB format
(80 cylinders, 2 heads, 10 sectors of 512 bytes) that a 1581 disk has. The
test boots the machine's Debian kernel with an initramfs made here (busybox,
the floppy module, floptrack with its libraries and a pcfdd.ini that picks the
kernel driver), runs floptrack inside against the emulated drives, and reads
the results from the serial console. Outside it compares the images.

Usage: kernel_floppy.py --floptrack PATH [--keep DIR]
DISKFERRY_VM_ACCEL=kvm|tcg forces the accelerator; by default KVM is used when
/dev/kvm is usable and the machine boots with it, else QEMU emulates.
"""
import argparse
import gzip
import hashlib
import io
import lzma
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile
import time

D81_BYTES = 819200
BOOT_SECONDS = {"kvm": 120, "tcg": 300}
KVM_UP_SECONDS = 20  # a KVM that does not bring the kernel up by then is not usable here


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


# --- the machine's parts ---------------------------------------------------

def newest_kernel():
    kernels = sorted(f for f in os.listdir("/boot") if f.startswith("vmlinuz-")) if os.path.isdir("/boot") else []
    for name in reversed(kernels):
        version = name[len("vmlinuz-"):]
        for module in ("floppy.ko", "floppy.ko.xz", "floppy.ko.zst"):
            path = f"/lib/modules/{version}/kernel/drivers/block/{module}"
            if os.path.exists(path):
                return "/boot/" + name, path
    fail("no kernel with the floppy module in /boot and /lib/modules (package linux-image-amd64)")


def module_bytes(path):
    data = open(path, "rb").read()
    if path.endswith(".xz"):
        return lzma.decompress(data)
    if path.endswith(".zst"):
        return subprocess.run(["zstd", "-dc", path], check=True, capture_output=True).stdout
    return data


def libraries(program):
    """The shared libraries and loader a program needs (none for a static one)."""
    out = subprocess.run(["ldd", program], capture_output=True, text=True).stdout
    return sorted(set(re.findall(r"(/\S+)\s+\(0x", out)))


# --- the initramfs, as a newc cpio archive -----------------------------------

class Cpio:
    def __init__(self):
        self.out = io.BytesIO()
        self.inode = 1
        self.dirs = set()

    def _entry(self, name, mode, data=b""):
        name_bytes = name.encode() + b"\0"
        fields = [self.inode, mode, 0, 0, 1, 0, len(data), 0, 0, 0, 0, len(name_bytes), 0]
        self.inode += 1
        self.out.write(b"070701" + b"".join(b"%08X" % f for f in fields) + name_bytes)
        self.out.write(b"\0" * (-(110 + len(name_bytes)) % 4))
        self.out.write(data)
        self.out.write(b"\0" * (-len(data) % 4))

    def directory(self, name):
        parts = name.strip("/").split("/")
        for i in range(1, len(parts) + 1):
            d = "/".join(parts[:i])
            if d and d not in self.dirs:
                self.dirs.add(d)
                self._entry(d, 0o040755)

    def file(self, name, data, mode=0o100755):
        name = name.strip("/")
        if "/" in name:
            self.directory(name.rsplit("/", 1)[0])
        self._entry(name, mode, data)

    def symlink(self, name, target):
        self._entry(name.strip("/"), 0o120777, target.encode())

    def finish(self):
        self._entry("TRAILER!!!", 0)
        return gzip.compress(self.out.getvalue(), 1)


# --- what runs inside ---------------------------------------------------------

# Each case: its name, the floptrack arguments, the file it leaves (or None).
# The machine prints one line a case:  DFVM <name> rc=<code> last=<last line> sha=<hash or ->
def init_script(cases):
    lines = [
        "#!/bin/busybox sh",
        "/bin/busybox --install -s /bin",
        "mount -t proc proc /proc; mount -t sysfs sys /sys; mount -t devtmpfs dev /dev",
        "echo DFVM up",
        "insmod /floppy.ko || echo DFVM insmod-failed",
        "cd /work",
    ]
    for name, args, result in cases:
        lines.append(f"/opt/ft/floptrack {args} > {name}.out 2>&1; rc=$?")
        lines.append(f"last=$(tr '\\r' '\\n' < {name}.out | grep -v '^$' | tail -n 1)")
        if result:
            lines.append(f"if [ -f {result} ]; then sha=$(sha256sum {result} | cut -d' ' -f1); rm -f {result}; else sha=-; fi")
        else:
            lines.append("sha=-")
        lines.append(f'echo "DFVM {name} rc=$rc last=$last sha=$sha"')
    lines += ["echo DFVM done", "sync", "poweroff -f"]
    return ("\n".join(lines) + "\n").encode()


def initramfs(floptrack, module, image, cases):
    cpio = Cpio()
    for d in ("bin", "dev", "proc", "sys", "work", "opt/ft/pcfdd"):
        cpio.directory(d)
    busybox = shutil.which("busybox") or fail("no busybox (package busybox-static)")
    if libraries(busybox):
        fail(f"{busybox} is not statically linked (package busybox-static)")
    cpio.file("bin/busybox", open(busybox, "rb").read())
    cpio.file("floppy.ko", module_bytes(module), 0o100644)
    cpio.file("opt/ft/floptrack", open(floptrack, "rb").read())
    for lib in libraries(floptrack):
        cpio.file(lib, open(lib, "rb").read())
    cpio.file("opt/ft/pcfdd/pcfdd.ini", b"backend = linux\n", 0o100644)
    cpio.file("work/my.d81", image, 0o100644)
    cpio.file("init", init_script(cases))
    return cpio.finish()


def boot(accel, kernel, initrd, drives, up_deadline=None):
    """Boots the machine; returns the serial console's text, or None when it
    did not come up by `up_deadline` seconds."""
    command = ["qemu-system-x86_64", "-accel", accel, "-m", "256", "-nodefaults", "-display", "none",
               "-serial", "stdio", "-no-reboot", "-kernel", kernel, "-initrd", initrd,
               "-append", "console=ttyS0 quiet panic=-1"]
    for index, drive in drives.items():
        drive_option = f"if=floppy,index={index}"
        if drive:
            drive_option += f",format=raw,file={drive['file']}" + (",readonly=on" if drive.get("readonly") else "")
        command += ["-drive", drive_option]
    start = time.monotonic()
    process = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL)
    os.set_blocking(process.stdout.fileno(), False)
    text = b""
    limit = BOOT_SECONDS[accel]
    while process.poll() is None:
        chunk = process.stdout.read() or b""
        text += chunk
        elapsed = time.monotonic() - start
        if up_deadline and b"DFVM up" not in text and elapsed > up_deadline:
            process.kill()
            process.wait()
            return None
        if elapsed > limit:
            process.kill()
            process.wait()
            fail(f"the machine did not finish within {limit} s ({accel}); its console:\n" + text.decode(errors="replace")[-3000:])
        if not chunk:
            time.sleep(0.05)
    text += process.stdout.read() or b""
    return text.decode(errors="replace")


def results(console):
    found = {}
    for m in re.finditer(r"^DFVM (\S+) rc=(\d+) last=(.*?) sha=(\S+)\r?$", console, re.M):
        found[m.group(1)] = {"rc": int(m.group(2)), "last": m.group(3).strip(), "sha": m.group(4)}
    return found


def kvm_usable():
    try:
        fd = os.open("/dev/kvm", os.O_RDWR)
        os.close(fd)
        return True
    except OSError:
        return False


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--floptrack", required=True)
    parser.add_argument("--keep", help="keep the working files in this folder")
    options = parser.parse_args()
    if not shutil.which("qemu-system-x86_64"):
        fail("no qemu-system-x86_64 (package qemu-system-x86)")
    kernel, module = newest_kernel()
    work = options.keep or tempfile.mkdtemp(prefix="floptrack-vm-")
    os.makedirs(work, exist_ok=True)
    rng = random.Random(1581)
    image = bytes(rng.getrandbits(8) for _ in range(D81_BYTES))
    protected = bytes(rng.getrandbits(8) for _ in range(D81_BYTES))
    sha = lambda data: hashlib.sha256(data).hexdigest()

    # (name, arguments, result file), (what is expected: code, last line, result)
    machines = [
        {
            "drives": {0: {"file": "disk_a.img"}},
            "blank": {"disk_a.img": bytes(D81_BYTES)},
            "cases": [
                (("write", "my.d81 a: /v", None), (0, "Image written successfully.", None)),
                (("read", "a: back.d81", "back.d81"), (0, "Image created successfully.", sha(image))),
                (("verify", "/verify a:", None), (0, "Disk verified successfully.", None)),
                (("nodriveb", "b: b.d81", "b.d81"), (1, "Failed to open floppy: No such file or directory", "-")),
            ],
        },
        {
            "drives": {0: None, 1: {"file": "disk_b.img", "readonly": True}},
            "blank": {"disk_b.img": protected},
            "cases": [
                (("nodisk_read", "a: back.d81", "back.d81"), (1, "Read failed: No medium found", "-")),
                (("nodisk_write", "my.d81 a:", None), (1, "Format failed: No medium found", None)),
                (("protected_write", "my.d81 b:", None), (1, "Format failed: Read-only file system", None)),
                (("protected_write_n", "my.d81 b: /n", None), (1, "Write failed: Read-only file system", None)),
                (("protected_read", "b: back.d81", "back.d81"), (0, "Image created successfully.", sha(protected))),
            ],
        },
    ]

    requested = os.environ.get("DISKFERRY_VM_ACCEL", "auto")
    accel = "tcg" if requested == "auto" and not kvm_usable() else ("kvm" if requested == "auto" else requested)
    failures = []
    started = time.monotonic()
    for number, machine in enumerate(machines, 1):
        for name, data in machine["blank"].items():
            open(os.path.join(work, name), "wb").write(data)
        initrd = os.path.join(work, f"initrd{number}.gz")
        open(initrd, "wb").write(initramfs(options.floptrack, module, image, [c for c, _ in machine["cases"]]))
        drives = {i: (dict(d, file=os.path.join(work, d["file"])) if d else None) for i, d in machine["drives"].items()}
        console = boot(accel, kernel, initrd, drives, KVM_UP_SECONDS if accel == "kvm" and requested == "auto" else None)
        if console is None:
            print(f"KVM did not bring the machine up within {KVM_UP_SECONDS} s; emulating instead.")
            accel = "tcg"
            console = boot(accel, kernel, initrd, drives)
        open(os.path.join(work, f"console{number}.txt"), "w").write(console)
        if "DFVM insmod-failed" in console or "DFVM done" not in console:
            fail("the machine did not run its cases; its console:\n" + console[-3000:])
        got = results(console)
        for (name, args, _), (rc, last, result) in machine["cases"]:
            seen = got.get(name)
            if seen is None:
                failures.append(f"{name}: no result line")
                continue
            want = {"rc": rc, "last": last} | ({"sha": result} if result else {})
            diff = {k: (seen[k], v) for k, v in want.items() if seen[k] != v}
            print(f"{'ok  ' if not diff else 'FAIL'} floptrack {args}: rc={seen['rc']} \"{seen['last']}\"")
            if diff:
                failures.append(f"{name}: " + ", ".join(f"{k} was {a!r}, expected {b!r}" for k, (a, b) in diff.items()))

    # The emulated disks, byte for byte. QEMU files each sector under the head
    # number its command names, which the 1581 writes inverted: physical head 1
    # carries 0 and comes first, as in a D81. So the floppy's file is the D81.
    written = open(os.path.join(work, "disk_a.img"), "rb").read()
    if written != image:
        failures.append("the floppy written from my.d81 differs from it" + (
            " (sides swapped)" if written == b"".join(image[(2 * c + 1) * 5120:(2 * c + 2) * 5120] + image[2 * c * 5120:(2 * c + 1) * 5120] for c in range(80)) else ""))
    if open(os.path.join(work, "disk_b.img"), "rb").read() != protected:
        failures.append("the write-protected disk changed")
    print(f"{len(machines)} machines with {accel}, {time.monotonic() - started:.0f} s")
    if not options.keep:
        shutil.rmtree(work, ignore_errors=True)
    for f in failures:
        print("FAIL: " + f)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
