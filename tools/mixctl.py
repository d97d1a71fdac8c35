#!/usr/bin/env python3
"""Sends one control request to mixcore and shows what comes back.

A request is a 19-character frame: "<T", the body bytes b0..b7 as two
lower-case hex digits each, ">". The body is address, sequence, command,
sub-command, index, value low, value high and a checksum, the sum of the
first seven bytes modulo 256. mixcore answers "<F..." to the sender on UDP
port 1000 and copies every answer to the loopback listeners on ports 1001
and 1002, which this tool plays while it waits: "copy" lines are those
copies, "note" lines the other notifications the listeners hear.
"""
import argparse
import select
import socket
import sys
import time

USAGE_EPILOG = """\
requests:
  type                  the device type (command 104, sub 1)
  take                  an automatic take (120/0, b4 0, b5 0)
  cut                   a cut (120/0, b5 1)
  B0 B1 B2 B3 B4 B5 B6  the seven body bytes, decimal or 0x hex; the checksum
                        is added
  '<T...>'              a whole frame, sent as it stands (a wrong checksum too)

examples:
  tools/mixctl.py type
  tools/mixctl.py 0 1 104 3 0 0 0       main-board version
  tools/mixctl.py '<T0000680100000069>'

Not root: run it and the board inside one private network namespace
(unshare -Urn, then ip link set lo up), as the README shows.
"""

NAMED = {
    "type": [0, 0, 104, 1, 0, 0, 0],
    "take": [0, 0, 120, 0, 0, 0, 0],
    "cut": [0, 0, 120, 0, 0, 1, 0],
}

COMMANDS = {
    34: "panel events",
    36: "key LED colour", 37: "key LED colour read", 38: "LED table",
    39: "key LED colour", 40: "key LED colour read", 41: "LED table",
    104: "system", 105: "service", 106: "versions",
    115: "input", 116: "output", 117: "windows", 118: "misc",
    119: "ignored", 120: "transition", 121: "titles", 125: "fill colour",
    129: "audio", 134: "HDMI mode", 139: "view cycle", 146: "picture planes",
    154: "firmware update", 160: "captions", 162: "panel T-bar",
    240: "long write", 241: "long read",
}
for _c in (132, 133, 136, 137, 140, 141, 142):
    COMMANDS[_c] = "network"

FIELDS = ("address", "sequence", "command", "sub", "index", "low", "high")


def checksum(body7):
    return sum(body7) & 0xFF


def frame(kind, body7):
    return "<%s%s>" % (kind, "".join("%02x" % b for b in body7 + [checksum(body7)]))


def decode(text):
    """The eight body bytes of a frame, or None when it is not one."""
    if len(text) != 19 or text[0] != "<" or text[1] not in "TF" or text[18] != ">":
        return None
    try:
        return [int(text[2 + 2 * i:4 + 2 * i], 16) for i in range(8)]
    except ValueError:
        return None


def describe(text, request=None):
    """One line: the frame, then its fields by name."""
    body = decode(text)
    if body is None:
        return "%r (not a frame)" % text
    parts = []
    for name, value in zip(FIELDS, body):
        if name == "command" and value in COMMANDS:
            parts.append("%s=%d (%s)" % (name, value, COMMANDS[value]))
        elif value > 9:
            parts.append("%s=%d (0x%02x)" % (name, value, value))
        else:
            parts.append("%s=%d" % (name, value))
    good = checksum(body[:7]) == body[7]
    parts.append("checksum=0x%02x (%s)" % (body[7], "good" if good else
                                             "wrong, 0x%02x expected" % checksum(body[:7])))
    if request is not None and body[:3] == request[:3]:
        if body[3:7] == [0xFF] * 4:
            parts.append("NAK")
        elif body[3:7] == request[3:7]:
            parts.append("ACK (the request echoed)")
    return "%s  %s" % (text, " ".join(parts))


def parse_request(words):
    if len(words) == 1 and words[0] in NAMED:
        return frame("T", NAMED[words[0]])
    if len(words) == 1 and words[0].startswith("<"):
        return words[0]
    if len(words) == 7:
        body = []
        for w in words:
            try:
                v = int(w, 0)
            except ValueError:
                v = -1
            if not 0 <= v <= 255:
                raise ValueError("%s is not a byte (0-255, decimal or 0x hex)" % w)
            body.append(v)
        return frame("T", body)
    raise ValueError("give a request name (type, take, cut), seven body bytes or a frame")


def listeners(host):
    """The loopback listener ports this tool could take, as sockets."""
    if not host.startswith("127."):
        return []
    socks = []
    for port in (1001, 1002):
        s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        try:
            s.bind(("127.0.0.1", port))
        except OSError as e:
            print("mixctl: port %d: %s; its copies are not shown" % (port, e.strerror),
                  file=sys.stderr)
            s.close()
            continue
        socks.append(s)
    return socks


def main(argv):
    ap = argparse.ArgumentParser(
        prog="mixctl.py", description=__doc__.splitlines()[0],
        epilog=USAGE_EPILOG, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--host", default="127.0.0.1", help="mixcore's address (127.0.0.1)")
    ap.add_argument("--port", type=int, default=1000, help="its control port (1000)")
    ap.add_argument("--timeout", type=float, default=5.0,
                    help="seconds to wait for the answer (5; a take answers after its "
                         "transition)")
    ap.add_argument("--wait", type=float, default=0.0,
                    help="seconds to keep trying while nothing listens on the port yet "
                         "(a board that is still starting)")
    ap.add_argument("--no-listen", action="store_true",
                    help="do not play the listeners on ports 1001 and 1002")
    ap.add_argument("request", nargs="+", help="see below")
    args = ap.parse_args(argv)
    try:
        text = parse_request(args.request)
    except ValueError as e:
        ap.error(str(e))

    copies = [] if args.no_listen else listeners(args.host)
    peer = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    peer.connect((args.host, args.port))
    request = decode(text)
    print("request   " + describe(text))

    give_up_reaching = time.monotonic() + args.wait
    deadline = time.monotonic() + args.timeout
    answered = False
    answer = None
    quiet_after = None
    peer.send(text.encode("ascii", "replace"))
    while True:
        now = time.monotonic()
        end = quiet_after if quiet_after is not None else deadline
        if now >= end:
            break
        ready, _, _ = select.select([peer] + copies, [], [], min(end - now, 0.5))
        for s in ready:
            try:
                data, source = s.recvfrom(4096)
            except ConnectionRefusedError:
                # Nothing listens on the port (yet): try again while --wait lasts.
                if time.monotonic() >= give_up_reaching:
                    print("mixctl: nothing listens on %s:%d" % (args.host, args.port),
                          file=sys.stderr)
                    return 1
                time.sleep(0.5)
                deadline = time.monotonic() + args.timeout
                peer.send(text.encode("ascii", "replace"))
                continue
            line = data.decode("ascii", "replace")
            if s is peer:
                print("answer    " + describe(line, request))
                answer = decode(line)
                answered = True
                # The copies leave in the same main-loop turn as the answer.
                quiet_after = time.monotonic() + 0.3
                continue
            # A copy repeats the answer with address 1 and sequence 0; anything
            # else a listener hears is a notification of its own.
            body = decode(line)
            kind = "copy" if answer and body and body[2:7] == answer[2:7] else "note"
            print("%s %d " % (kind, s.getsockname()[1]) + describe(line, request))
    if not answered:
        print("mixctl: no answer within %g s (some requests get none)" % args.timeout,
              file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main(sys.argv[1:]))
    except KeyboardInterrupt:
        sys.exit(130)
