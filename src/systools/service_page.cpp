/*
 * Connects the main window's service list and its buttons to the provider. The buttons only ask
 * the provider to act; the new text comes back through the change subscription, which refills the
 * list after a reload and otherwise rewrites one row. Status words are replaced for display only,
 * so the provider's rows keep the words that the button rules compare.
 */
#include "systools/service_page.h"

#include "base/message_slots.h"

#include "systools/service_views.h"
#include "ui/message_pump.h"

namespace norvane {
namespace {

using namespace message_slots;

}  // namespace

ServicePage::ServicePage(ui::Form& owner, ui::ListView& list, SystemToolListProvider& provider,
                         const MessageTexts& texts)
    : owner_(owner), list_(list), provider_(provider), texts_(texts) {
  // The callback captures this, so the subscription must not outlast the page.
  subscription_ = provider_.Subscribe([this](SystemToolList changed, ListChange change, std::size_t row) {
    if (changed != SystemToolList::Services || !list_.hwnd()) return;
    if (change == ListChange::Reloaded)
      Show();
    else
      ShowServiceListingRow(list_, provider_, row, [this](const std::string& status) { return StatusWord(status); });
  });
}

std::string ServicePage::StatusWord(const std::string& status) const {
  if (status == "Running") return texts_[kRunning];
  if (status == "Stopped") return texts_[kStopped];
  return status;
}

void ServicePage::Show() {
  ShowServiceListing(list_, provider_, texts_[kCannotGetServiceList],
                     [this](const std::string& status) { return StatusWord(status); }, false);
}

void ServicePage::Refresh() {
  provider_.Reload(
      [this](SystemToolList list, const std::string& error) {
        // A failed service listing is skipped here because the list itself shows that message.
        if (list != SystemToolList::Services) owner_.ReportError(error);
      },
      ui::ProcessMessages);
}

void ServicePage::RunSelected(const std::function<void(std::size_t index)>& action) {
  const int row = list_.SelectedIndex();
  // The list may be sorted, so the row number is turned into the provider's index before anything
  // acts on it.
  const std::optional<std::size_t> index = ServiceIndexOfListRow(list_, row, provider_);
  if (!index) return;
  RunOnServiceRow(list_, row, ServiceRow::kStatus, [&] { action(*index); });
  list_.Focus();
}

void ServicePage::StartSelected() {
  RunSelected([this](std::size_t index) { provider_.StartServiceAt(index); });
}

void ServicePage::StopSelected() {
  RunSelected([this](std::size_t index) { provider_.StopServiceAt(index); });
}

void ServicePage::RestartSelected() {
  RunSelected([this](std::size_t index) { provider_.RestartServiceAt(index); });
}

}  // namespace norvane
