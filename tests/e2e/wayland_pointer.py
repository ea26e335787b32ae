"""A mouse for the Wayland tests: a minimal client of the virtual-pointer protocol of wlroots
compositors (zwlr_virtual_pointer_v1), speaking Wayland's wire format on the compositor's
socket itself, since Debian packages no tool that clicks on such a compositor."""

import struct

from wayland_wire import Connection, now_ms

BTN_LEFT = 0x110


class VirtualPointer:
    """A pointer device plugged into the compositor's default seat for as long as it is open,
    over an output layout of width x height pixels. It is a way to press for book_e2e.click();
    it cannot look at the screen."""

    look = None

    def __init__(self, socket_path, width, height):
        self.width, self.height = width, height
        self.wire = Connection(socket_path)
        self.manager = self.wire.bind("zwlr_virtual_pointer_manager_v1", 1)
        self.pointer = self.wire.new_id()
        # create_virtual_pointer, on no seat in particular: the compositor's default one.
        self.wire.send(self.manager, 0, struct.pack("<II", 0, self.pointer))
        self.wire.roundtrip()

    def move(self, x, y):
        """To (x, y) of the layout."""
        self.wire.send(self.pointer, 1, struct.pack("<IIIII", now_ms(), round(x), round(y),
                                                    self.width, self.height))
        self.wire.send(self.pointer, 4)  # frame
        self.wire.roundtrip()

    def _button(self, state):
        self.wire.send(self.pointer, 2, struct.pack("<III", now_ms(), BTN_LEFT, state))
        self.wire.send(self.pointer, 4)
        self.wire.roundtrip()

    def press(self):
        self._button(1)

    def release(self):
        self._button(0)

    def close(self):
        self.wire.send(self.pointer, 8)  # destroy
        self.wire.send(self.manager, 1)  # destroy
        self.wire.roundtrip()
        self.wire.close()
