// A clipboard manager for the tests, speaking the freedesktop clipboard-manager protocol:
// it owns the CLIPBOARD_MANAGER selection, and when a program asks it to SAVE_TARGETS on its
// way out it copies every target of the clipboard and then serves them itself.
//
//   clipboard_manager save     does all that
//   clipboard_manager silent   owns CLIPBOARD_MANAGER and never answers
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

// One target's value in the form Xlib returned it, so that it can be handed back through
// XChangeProperty unchanged. With format 32 the bytes are an array of long, whatever the size of
// long.
struct Stored {
  Atom type = None;
  int format = 8;
  std::vector<unsigned char> bytes;
};

struct Atoms {
  // False creates an atom the server does not have yet, so a name nobody has used before still
  // gets a valid atom.
  explicit Atoms(Display* d)
      : manager(XInternAtom(d, "CLIPBOARD_MANAGER", False)),
        clipboard(XInternAtom(d, "CLIPBOARD", False)),
        targets(XInternAtom(d, "TARGETS", False)),
        save_targets(XInternAtom(d, "SAVE_TARGETS", False)),
        multiple(XInternAtom(d, "MULTIPLE", False)),
        timestamp(XInternAtom(d, "TIMESTAMP", False)),
        incoming(XInternAtom(d, "HUEPLATE_TEST_INCOMING", False)) {}
  Atom manager, clipboard, targets, save_targets, multiple, timestamp, incoming;
};

// Asks the clipboard's owner for `target` and waits for its answer.
bool Fetch(Display* d, Window w, const Atoms& a, Atom target, Time time, Stored& out) {
  // The owner puts its answer in the incoming property of w and then sends SelectionNotify. Every
  // fetch reuses that property, so fetches must run one after another.
  XConvertSelection(d, a.clipboard, target, a.incoming, w, time);
  XEvent event;
  while (true) {
    XNextEvent(d, &event);
    if (event.type == SelectionNotify && event.xselection.requestor == w) {
      break;
    }
  }
  // None means that the conversion was refused or that the selection has no owner.
  if (event.xselection.property == None) {
    return false;
  }
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  // The length is in 32-bit units, so 1 << 20 reads up to 4 MiB. True deletes the property once it
  // is read to its end, leaving it clear for the next fetch.
  if (XGetWindowProperty(d, w, a.incoming, 0, 1 << 20, True, AnyPropertyType, &type, &format,
                         &count, &after, &data) != Success) {
    return false;
  }
  out.type = type;
  out.format = format;
  // Xlib returns 32-bit items as longs: where long has 8 bytes, three atoms take 24 bytes here,
  // not 12.
  const std::size_t unit = format == 32 ? sizeof(long) : static_cast<std::size_t>(format / 8);
  out.bytes.assign(data, data + count * unit);
  XFree(data);
  return true;
}

// The requestor reads its property when this event arrives, so the data must be written before the
// call. A property of None tells it that the request is refused.
void Reply(Display* d, const XSelectionRequestEvent& request, Atom property) {
  XEvent reply{};
  reply.xselection.type = SelectionNotify;
  reply.xselection.requestor = request.requestor;
  reply.xselection.selection = request.selection;
  reply.xselection.target = request.target;
  reply.xselection.property = property;
  reply.xselection.time = request.time;
  XSendEvent(d, request.requestor, False, NoEventMask, &reply);
  XFlush(d);
}

}  // namespace

int main(int argc, char** argv) {
  const bool silent = argc > 1 && std::strcmp(argv[1], "silent") == 0;
  Display* d = XOpenDisplay(nullptr);
  if (d == nullptr) {
    return 1;
  }
  const Atoms a(d);
  const Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
  XSetSelectionOwner(d, a.manager, w, CurrentTime);
  XFlush(d);

  std::map<Atom, Stored> saved;
  while (true) {
    XEvent event;
    XNextEvent(d, &event);
    // With nothing saved, later clipboard requests fall through to the refusal at the end of the
    // loop.
    if (event.type == SelectionClear && event.xselectionclear.selection == a.clipboard) {
      saved.clear();  // someone else owns the clipboard now
    }
    if (event.type != SelectionRequest) {
      continue;
    }
    const XSelectionRequestEvent request = event.xselectionrequest;
    if (request.selection == a.manager && request.target == a.save_targets) {
      // The asker finds an owner for the selection but gets no SelectionNotify, so only its own
      // time limit can end its wait.
      if (silent) {
        continue;
      }
      Stored list;
      saved.clear();
      if (Fetch(d, w, a, a.targets, request.time, list)) {
        const auto* atoms = reinterpret_cast<const Atom*>(list.bytes.data());
        for (std::size_t i = 0; i < list.bytes.size() / sizeof(Atom); ++i) {
          const Atom target = atoms[i];
          Stored value;
          // These four are not clipboard content, and TARGETS is answered from the saved keys
          // instead. A target whose fetch fails is left out.
          if (target != a.targets && target != a.save_targets && target != a.multiple &&
              target != a.timestamp && Fetch(d, w, a, target, request.time, value)) {
            saved[target] = value;
          }
        }
        // Taken only after the last fetch: as owner, this window would receive its own conversion
        // requests.
        XSetSelectionOwner(d, a.clipboard, w, request.time);
      }
      // Sent after the copying, since the asker may exit once it is answered.
      Reply(d, request, request.property == None ? request.target : request.property);
    } else if (request.selection == a.clipboard && !saved.empty()) {
      const Atom property = request.property == None ? request.target : request.property;
      if (request.target == a.targets) {
        std::vector<Atom> targets{a.targets};
        for (const auto& [target, value] : saved) {
          targets.push_back(target);
        }
        XChangeProperty(d, request.requestor, property, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(targets.data()),
                        static_cast<int>(targets.size()));
        Reply(d, request, property);
      } else if (const auto found = saved.find(request.target); found != saved.end()) {
        const Stored& value = found->second;
        const std::size_t unit =
            value.format == 32 ? sizeof(long) : static_cast<std::size_t>(value.format / 8);
        // The length counts items, not bytes: 24 bytes of 8-byte longs are passed as 3.
        XChangeProperty(d, request.requestor, property, value.type, value.format, PropModeReplace,
                        value.bytes.data(), static_cast<int>(value.bytes.size() / unit));
        Reply(d, request, property);
      } else {
        Reply(d, request, None);
      }
    } else {
      Reply(d, request, None);
    }
  }
}
