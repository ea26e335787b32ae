"""Keys and touches for the KWin test: a minimal client of KWin's fake-input protocol
(org_kde_kwin_fake_input, version 4), speaking Wayland's wire format on the compositor's
socket. Started with KWIN_WAYLAND_NO_PERMISSION_CHECKS=1, KWin offers the protocol to any
client whose program it can read, that is one of its own user (see wayland_wire.Connection);
the events go through KWin's own input handling, the global shortcuts included, as a real
device's do."""

import struct
import time

from wayland_wire import Connection, wire_fixed, wire_string

# Linux input event codes (linux/input-event-codes.h).
KEY_ESC, KEY_TAB, KEY_LEFTCTRL, KEY_X, KEY_LEFTALT, KEY_F4 = 1, 15, 29, 45, 56, 62
KEY_LEFTMETA = 125

# Request opcodes, in the order of the protocol's description.
AUTHENTICATE, TOUCH_DOWN, TOUCH_MOTION, TOUCH_UP, TOUCH_FRAME, KEYBOARD_KEY = 0, 4, 5, 6, 8, 10


class FakeInput:
    """A keyboard and a touch screen of KWin's seat, for as long as the connection is open,
    connected by a process of user when given. Touch points are in the compositor's global
    coordinates. As a way to press for book_e2e.click() it is one finger: move() says where it
    goes down, or moves it while it is down; look is what the test sets (KWin's screenshots)."""

    look = None
    hovers = False  # a finger that is not down points at nothing

    def __init__(self, socket_path, user=None):
        self.point, self.down = (0, 0), False
        self.wire = Connection(socket_path, user)
        try:
            self.device = self.wire.bind("org_kde_kwin_fake_input", 4)
            self.wire.send(self.device, AUTHENTICATE,
                           wire_string("colouring-book tests") + wire_string("end-to-end test"))
            self.wire.roundtrip()
        except Exception:
            self.wire.close()
            raise

    def key(self, code, pressed):
        self.wire.send(self.device, KEYBOARD_KEY, struct.pack("<II", code, 1 if pressed else 0))
        self.wire.roundtrip()

    def combo(self, *codes, hold=0.1):
        """Presses the keys in order, holds them, and lets them go in the reverse order."""
        for code in codes:
            self.key(code, True)
            time.sleep(0.05)
        time.sleep(hold)
        for code in reversed(codes):
            self.key(code, False)
            time.sleep(0.05)

    def _touch(self, opcode, payload):
        self.wire.send(self.device, opcode, payload)
        self.wire.send(self.device, TOUCH_FRAME)
        self.wire.roundtrip()

    def touch_down(self, x, y, finger=0):
        self._touch(TOUCH_DOWN, struct.pack("<I", finger) + wire_fixed(x) + wire_fixed(y))

    def touch_motion(self, x, y, finger=0):
        self._touch(TOUCH_MOTION, struct.pack("<I", finger) + wire_fixed(x) + wire_fixed(y))

    def touch_up(self, finger=0):
        self._touch(TOUCH_UP, struct.pack("<I", finger))

    def move(self, x, y):
        self.point = (x, y)
        if self.down:
            self.touch_motion(x, y)

    def press(self):
        self.touch_down(*self.point)
        self.down = True

    def release(self):
        self.touch_up()
        self.down = False

    def close(self):
        # The protocol has no destructor: the device goes away with the connection.
        self.wire.close()
