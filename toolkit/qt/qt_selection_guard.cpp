#include "toolkit/qt/qt_selection_guard.h"

#include "toolkit/qt/qt_xcb.h"

#include <QByteArray>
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

bool WindowExists(xcb_connection_t* connection, xcb_get_window_attributes_cookie_t cookie) {
  xcb_generic_error_t* error = nullptr;
  const auto reply = OwnReply(xcb_get_window_attributes_reply(connection, cookie, &error));
  std::free(error);
  return reply != nullptr;
}

// Whether Qt can answer the request as it stands: a selection this program holds, from a
// window that exists, naming atoms that exist, and for MULTIPLE a well-formed list. Everything
// is asked at once and then answered, so a request costs one wait on the server (two for a
// MULTIPLE naming atoms not seen before), not one per check.
bool WellFormed(xcb_connection_t* connection, const xcb_selection_request_event_t& request,
                xcb_atom_t clipboard, xcb_atom_t multiple, KnownAtoms& known) {
  if (request.selection != XCB_ATOM_PRIMARY && request.selection != clipboard) {
    return false;
  }
  constexpr std::uint32_t kMaxItems = 2 * SelectionRequestGuard::kMaxPairs;
  const bool is_multiple = request.target == multiple && request.property != XCB_ATOM_NONE;
  const auto owner_cookie = xcb_get_selection_owner(connection, request.selection);
  const auto requestor_cookie = xcb_get_window_attributes(connection, request.requestor);
  const AtomQuestion atoms = AskAboutAtoms(connection, {request.target, request.property}, known);
  std::optional<xcb_get_property_cookie_t> pairs_cookie;
  if (is_multiple) {
    pairs_cookie = xcb_get_property(connection, 0, request.requestor, request.property,
                                    XCB_GET_PROPERTY_TYPE_ANY, 0, kMaxItems);
  }

  const auto owner = OwnReply(xcb_get_selection_owner_reply(connection, owner_cookie, nullptr));
  const bool requestor_exists = WindowExists(connection, requestor_cookie);
  const bool atoms_exist = AtomsExist(connection, atoms, known);
  const std::vector<xcb_atom_t> pairs =
      pairs_cookie ? MultiplePairs(connection, *pairs_cookie) : std::vector<xcb_atom_t>{};
  if (!owner || owner->owner != request.owner || !OwnedByUs(connection, owner->owner) ||
      !requestor_exists || !atoms_exist) {
    return false;
  }
  if (request.target != multiple) {
    return true;
  }
  return is_multiple && !pairs.empty() &&
         AtomsExist(connection, AskAboutAtoms(connection, pairs, known), known);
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
  const auto* event =
      XcbEventOf<xcb_selection_request_event_t>(type, message, XCB_SELECTION_REQUEST);
  if (event == nullptr) {
    return false;
  }
  xcb_connection_t* connection = XcbConnection();
  static const xcb_atom_t clipboard = InternAtom(connection, "CLIPBOARD");
  static const xcb_atom_t multiple = InternAtom(connection, "MULTIPLE");
  static KnownAtoms known;
  const xcb_selection_request_event_t& request = *event;
  if (WellFormed(connection, request, clipboard, multiple, known)) {
    return false;  // Qt answers it
  }
  Refuse(connection, request);
  return true;
}

}  // namespace tk::qt
