#include "toolkit/qt/guards/qt_selection_request_guard.h"

#include "toolkit/qt/qt_xcb.h"

#include <QByteArray>
#include <QClipboard>
#include <QGuiApplication>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <unordered_set>
#include <vector>

namespace tk::qt {

namespace {

// Atoms seen to exist. X never frees an atom while the server runs, so each is asked about
// once; a flood of requests naming the same few then costs no round trip for them. Bounded,
// as a client may make atoms without end.
class KnownAtoms {
 public:
  bool Has(xcb_atom_t atom) const {
    return atom == XCB_ATOM_NONE || atom <= XCB_ATOM_WM_TRANSIENT_FOR || known_.contains(atom);
  }
  void Add(xcb_atom_t atom) {
    if (known_.size() < kMax) {
      known_.insert(atom);
    }
  }

 private:
  static constexpr std::size_t kMax = 4096;
  std::unordered_set<xcb_atom_t> known_;
};

// The question whether some atoms exist, asked now for those not known yet; its answers are
// collected by AtomsExist.
struct AtomQuestion {
  std::vector<xcb_atom_t> atoms;
  std::vector<xcb_get_atom_name_cookie_t> cookies;
};

AtomQuestion AskAboutAtoms(xcb_connection_t* connection, const std::vector<xcb_atom_t>& atoms,
                           const KnownAtoms& known) {
  AtomQuestion question;
  for (const xcb_atom_t atom : atoms) {
    if (!known.Has(atom)) {
      question.atoms.push_back(atom);
      question.cookies.push_back(xcb_get_atom_name(connection, atom));
    }
  }
  return question;
}

// Whether every atom asked about exists. Every answer is collected, even after a missing one.
bool AtomsExist(xcb_connection_t* connection, const AtomQuestion& question, KnownAtoms& known) {
  bool all = true;
  for (std::size_t i = 0; i < question.cookies.size(); ++i) {
    xcb_generic_error_t* error = nullptr;
    const auto reply = OwnReply(xcb_get_atom_name_reply(connection, question.cookies[i], &error));
    std::free(error);  // an error answered here is not reported as Qt's
    if (reply) {
      known.Add(question.atoms[i]);
    }
    all = all && reply != nullptr;
  }
  return all;
}

// The atoms of a MULTIPLE request's property when they are whole pairs, not too many; empty
// otherwise.
std::vector<xcb_atom_t> MultiplePairs(xcb_connection_t* connection,
                                      xcb_get_property_cookie_t cookie) {
  xcb_generic_error_t* error = nullptr;
  const auto reply = OwnReply(xcb_get_property_reply(connection, cookie, &error));
  std::free(error);
  if (!reply || reply->type == XCB_ATOM_NONE || reply->format != 32 || reply->bytes_after != 0) {
    return {};
  }
  const auto count = static_cast<std::size_t>(xcb_get_property_value_length(reply.get())) / 4;
  if (count == 0 || count % 2 != 0) {
    return {};
  }
  const auto* items = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
  return {items, items + count};
}

// Whether Qt holds `selection`, as it knows it itself: it answers a request only then, and
// says so on stderr for each one it cannot answer.
bool QtHolds(xcb_atom_t selection, xcb_atom_t clipboard) {
  const QClipboard* held = QGuiApplication::clipboard();
  return (selection == XCB_ATOM_PRIMARY && held->ownsSelection()) ||
         (selection == clipboard && held->ownsClipboard());
}

// Whether Qt can answer the request as it stands: a selection it holds, for one of this
// program's windows, naming atoms that exist, and for MULTIPLE a well-formed list. The atoms
// are known after their first request, so a request for the usual formats costs no wait on the
// server (a MULTIPLE costs one, or two when it names atoms not seen before). Whether the
// requestor still exists is not asked: that would cost a wait for each request, and a window
// gone makes Qt's answer fail harmlessly (see AnswerLost).
bool WellFormed(xcb_connection_t* connection, const xcb_selection_request_event_t& request,
                xcb_atom_t clipboard, xcb_atom_t multiple, KnownAtoms& known) {
  if (!QtHolds(request.selection, clipboard) || !OwnedByUs(connection, request.owner)) {
    return false;
  }
  constexpr std::uint32_t kMaxItems = 2 * SelectionRequestGuard::kMaxPairs;
  const bool is_multiple = request.target == multiple && request.property != XCB_ATOM_NONE;
  const AtomQuestion atoms = AskAboutAtoms(connection, {request.target, request.property}, known);
  std::optional<xcb_get_property_cookie_t> pairs_cookie;
  if (is_multiple) {
    pairs_cookie = xcb_get_property(connection, 0, request.requestor, request.property,
                                    XCB_GET_PROPERTY_TYPE_ANY, 0, kMaxItems);
  }

  const bool atoms_exist = AtomsExist(connection, atoms, known);
  const std::vector<xcb_atom_t> pairs =
      pairs_cookie ? MultiplePairs(connection, *pairs_cookie) : std::vector<xcb_atom_t>{};
  if (!atoms_exist) {
    return false;
  }
  if (request.target != multiple) {
    return true;
  }
  return is_multiple && !pairs.empty() &&
         AtomsExist(connection, AskAboutAtoms(connection, pairs, known), known);
}

// Whether `error` says an answer could not reach a requestor that has gone: the property Qt
// wrote on its window, or the notice it sent it. Qt would say so for each.
bool AnswerLost(xcb_connection_t* connection, const xcb_generic_error_t& error) {
  return error.error_code == XCB_WINDOW &&
         (error.major_code == XCB_CHANGE_PROPERTY || error.major_code == XCB_SEND_EVENT) &&
         !OwnedByUs(connection, error.resource_id);
}

// The answer to a request that cannot be met: no property. A requestor that has gone answers
// with an error, which is dropped unread: waiting for it would cost a round trip per request.
void Refuse(xcb_connection_t* connection, const xcb_selection_request_event_t& request) {
  xcb_selection_notify_event_t notify{};
  notify.response_type = XCB_SELECTION_NOTIFY;
  notify.time = request.time;
  notify.requestor = request.requestor;
  notify.selection = request.selection;
  notify.target = request.target;
  notify.property = XCB_ATOM_NONE;
  // xcb sends 32 bytes, the size of every X event, whatever the struct's own size.
  std::array<char, 32> padded{};
  static_assert(sizeof notify <= padded.size());
  std::memcpy(padded.data(), &notify, sizeof notify);
  const xcb_void_cookie_t sent = xcb_send_event_checked(connection, 0, request.requestor,
                                                        XCB_EVENT_MASK_NO_EVENT, padded.data());
  xcb_discard_reply(connection, sent.sequence);
  xcb_flush(connection);
}

}  // namespace

bool SelectionRequestGuard::nativeEventFilter(const QByteArray& type, void* message,
                                              qintptr* /*result*/) {
  xcb_connection_t* connection = XcbConnection();
  if (const auto* error = XcbEventOf<xcb_generic_error_t>(type, message, 0)) {
    const bool lost = AnswerLost(connection, *error);
    if (lost) {
      trim_.Saw();
    }
    return lost;
  }
  const auto* event =
      XcbEventOf<xcb_selection_request_event_t>(type, message, XCB_SELECTION_REQUEST);
  if (event == nullptr) {
    return false;
  }
  static const xcb_atom_t clipboard = InternAtom(connection, "CLIPBOARD");
  static const xcb_atom_t multiple = InternAtom(connection, "MULTIPLE");
  static KnownAtoms known;
  trim_.Saw();
  const xcb_selection_request_event_t& request = *event;
  if (WellFormed(connection, request, clipboard, multiple, known)) {
    return false;  // Qt answers it
  }
  Refuse(connection, request);
  return true;
}

}  // namespace tk::qt
