/*
 * Ties the satellite database dialog to the main window. InstallCatalogueCommands fills a
 * SatDlgHost with callbacks into the frame, registers it along with a factory that makes the
 * dialog, and sets the handler for the menu command.
 */
#include "app/CatalogueCommands.h"

#include "app/AppMessages.h"
#include "app/CommandIds.h"
#include "app/KestravonFrame.h"
#include "catalogue/SatDlg.h"
#include "mapview/MapPanel.h"
#include "predictions/SetupColumnsDlg.h"
#include "settings/BoolChoiceVar.h"
#include "settings/IntVar.h"
#include "settings/Options.h"
#include "settings/SettingControls.h"
#include "settings/ControlSize.h"

void ShowSatelliteDatabaseDialog(KestravonFrame& frame) { ShowSatDatabaseDialog(&frame); }

void InstallCatalogueCommands(KestravonFrame& frame) {
  SatDlgHost host;
  // The callbacks keep this plain pointer after the function has returned, so the frame must
  // outlive their use.
  KestravonFrame* f = &frame;
  host.stopSearches = [f] { f->RequestStopSearch(); };
  host.afterReload = [f] {
    f->ResetViewsAfterSatellitesChanged(true);
    f->ClearCalculationList();
  };
  host.nightVision = [f] { return f->IsNightVision(); };
  host.chooseColumns = [](wxWindow* parent, CChoiceVar* var, const wxArrayString& keys) {
    CSetupColumnsDlg dialog(parent, var, keys);
    PlaceCentred(&dialog);
    // True for OK alone; another way of closing the dialog gives false.
    return dialog.ShowModal() == wxID_OK;
  };
  host.columnsChanged = [f] {
    // Without a map view there are no list columns to refresh.
    if (CMapPanel* map = f->GetMapView()) map->UpdateListColumns();
  };
  host.messageBox = [](const wxString& text, const wxString& caption, long style, wxWindow* parent) {
    return ShowAppMessageBox(text, caption, style, parent);
  };
  SetSatDlgHost(host);
  SetSatDialogFactory([](wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                         const wxSize& size, long style) -> wxDialog* {
    return new CSatDlg(parent, id, title, pos, size, style);
  });
  frame.SetCommandHandler(ID_SAT_DATABASE, [f] { ShowSatelliteDatabaseDialog(*f); });
}
