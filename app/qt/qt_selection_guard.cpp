#include "app/qt/qt_selection_guard.h"

#include "app/qt/qt_xcb.h"

#include <QByteArray>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace tk::qt {

namespace {

// Whether every atom names one that exists; the answers are asked for all at once. None is
// allowed: it marks a pair to skip.
bool AtomsExist(xcb_connection_t* connection, const std::vector<xcb_atom_t>& atoms) {
  std::vector<xcb_get_atom_name_cookie_t> cookies;
  cookies.reserve(atoms.size());
  for (const xcb_atom_t atom : atoms) {
    if (atom != XCB_ATOM_NONE) {
      cookies.push_back(xcb_get_atom_name(connection, atom));
    }
  }
  bool all = true;
  for (const xcb_get_atom_name_cookie_t cookie : cookies) {
    xcb_generic_error_t* error = nullptr;
    const auto reply = OwnReply(xcb_get_atom_name_reply(connection, cookie, &error));
    std::free(error);  // an error answered here is not reported as Qt's
    all = all && reply != nullptr;
  }
  return all;
}

// The atoms of a MULTIPLE request's property when they are whole pairs of real atoms, not too
// many; empty otherwise.
std::vector<xcb_atom_t> MultiplePairs(xcb_connection_t* connection, xcb_window_t window,
                                      xcb_atom_t property) {
  constexpr std::uint32_t kMaxItems = 2 * SelectionRequestGuard::kMaxPairs;
  xcb_generic_error_t* error = nullptr;
  const auto reply = OwnReply(xcb_get_property_reply(
      connection,
      xcb_get_property(connection, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, kMaxItems),
      &error));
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

// Whether Qt can answer the request as it stands: a selection this program holds, from a
// window that exists, naming atoms that exist, and for MULTIPLE a well-formed list.
bool WellFormed(xcb_connection_t* connection, const xcb_selection_request_event_t& request,
                xcb_atom_t clipboard, xcb_atom_t multiple) {
  if (request.selection != XCB_ATOM_PRIMARY && request.selection != clipboard) {
    return false;
  }
  const auto owner = OwnReply(xcb_get_selection_owner_reply(
      connection, xcb_get_selection_owner(connection, request.selection), nullptr));
  if (!owner || owner->owner != request.owner || !OwnedByUs(connection, owner->owner)) {
    return false;
  }
  xcb_generic_error_t* error = nullptr;
  const auto requestor = OwnReply(xcb_get_window_attributes_reply(
      connection, xcb_get_window_attributes(connection, request.requestor), &error));
  std::free(error);
  if (!requestor || !AtomsExist(connection, {request.target, request.property})) {
    return false;
  }
  if (request.target != multiple) {
    return true;
  }
  if (request.property == XCB_ATOM_NONE) {
    return false;
  }
  const std::vector<xcb_atom_t> pairs =
      MultiplePairs(connection, request.requestor, request.property);
  return !pairs.empty() && AtomsExist(connection, pairs);
}

// The answer to a request that cannot be met: no property. A requestor that has gone answers
// with an error, which goes nowhere.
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
  std::free(xcb_request_check(
      connection, xcb_send_event_checked(connection, 0, request.requestor, XCB_EVENT_MASK_NO_EVENT,
                                         padded.data())));
}

}  // namespace

bool SelectionRequestGuard::nativeEventFilter(const QByteArray& type, void* message,
                                              qintptr* /*result*/) {
  if (type != "xcb_generic_event_t") {
    return false;
  }
  const auto* event = static_cast<const xcb_generic_event_t*>(message);
  if ((event->response_type & 0x7FU) != XCB_SELECTION_REQUEST) {
    return false;
  }
  xcb_connection_t* connection = XcbConnection();
  if (connection == nullptr) {
    return false;
  }
  static const xcb_atom_t clipboard = InternAtom(connection, "CLIPBOARD");
  static const xcb_atom_t multiple = InternAtom(connection, "MULTIPLE");
  const auto& request = *reinterpret_cast<const xcb_selection_request_event_t*>(event);
  if (WellFormed(connection, request, clipboard, multiple)) {
    return false;  // Qt answers it
  }
  Refuse(connection, request);
  return true;
}

}  // namespace tk::qt
