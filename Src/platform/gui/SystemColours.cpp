#include "platform/gui/SystemColours.h"

#include <gtk/gtk.h>
#include <wx/settings.h>

#include <array>
#include <cstdio>
#include <map>
#include <vector>

namespace kvcolours {
namespace {

// Where an element's colour shows in the toolkit's widgets: CSS selectors and the properties that
// take the colour. Backgrounds also drop the theme's background images (gradients), which would
// otherwise cover the colour.
struct CssUse {
  const char* selector;
  const char* properties;  // "%s" stands for the colour, once per property
};

const char* const kBackground = "background-image: none; background-color: %s;";

const std::map<int, std::vector<CssUse>>& CssUses() {
  static const std::map<int, std::vector<CssUse>> uses = {
      {kScrollBar, {{"scrollbar, scrollbar trough", kBackground}}},
      {kActiveCaption, {{"headerbar, .titlebar", kBackground}}},
      {kInactiveCaption, {{"headerbar:backdrop, .titlebar:backdrop", kBackground}}},
      {kMenu, {{"menu, .menu, .context-menu, popover.menu", kBackground}}},
      {kWindow, {{"entry, textview text, treeview.view, iconview, list, .view, spinbutton", kBackground}}},
      {kWindowFrame, {{"frame > border, scrolledwindow.frame", "border-color: %s;"}}},
      {kMenuText, {{"menu menuitem, .menu menuitem, menubar > menuitem, menu menuitem accelerator", "color: %s;"}}},
      {kWindowText, {{"window, dialog, label, entry, textview text, treeview.view, .view", "color: %s;"}}},
      {kCaptionText, {{"headerbar .title, .titlebar .title, headerbar label", "color: %s;"}}},
      {kActiveBorder, {{"decoration", "border-color: %s;"}}},
      {kInactiveBorder, {{"decoration:backdrop", "border-color: %s;"}}},
      {kAppWorkspace, {{"notebook > header", kBackground}}},
      {kHighlightText, {{"*:selected, selection", "color: %s;"}}},
      {kButtonFace,
       {{"window.background, dialog, .background, notebook > stack, toolbar, statusbar, button, "
         "notebook > header tab:checked",
         kBackground}}},
      {kButtonShadow, {{"button, entry, frame > border", "border-bottom-color: %s; border-right-color: %s;"}}},
      {kInactiveCaptionText, {{"headerbar:backdrop .title, .titlebar:backdrop .title", "color: %s;"}}},
      {kButtonHighlight, {{"button, entry, frame > border", "border-top-color: %s; border-left-color: %s;"}}},
      {k3dDarkShadow, {{"separator, paned > separator", kBackground}}},
      {k3dLight, {{"*:focus", "outline-color: %s;"}}},
      {kTooltipText, {{"tooltip, tooltip label", "color: %s;"}}},
      {kTooltipBackground, {{"tooltip, tooltip.background", kBackground}}},
      {kHotTrack, {{"menu menuitem:hover, menubar > menuitem:hover, button:hover, notebook > header tab:hover", kBackground}}},
      {kMenuBar, {{"menubar", kBackground}}},
  };
  return uses;
}

// The theme's colours, read once before any replacement is on the screen (later reads could see the
// replacements themselves).
struct Palette {
  std::array<std::uint32_t, kElementCount> theme{};
  std::map<int, std::uint32_t> replaced;
  GtkCssProvider* provider = nullptr;
  bool installed = false;
  std::string css;
};

Palette& State() {
  static Palette palette = [] {
    Palette p;
    for (int e = 0; e < kElementCount; ++e) {
      const wxColour c = wxSystemSettings::GetColour(static_cast<wxSystemColour>(e));
      p.theme[e] = c.IsOk() ? PackRgb(c.Red(), c.Green(), c.Blue()) : 0;
    }
    return p;
  }();
  return palette;
}

std::string CssColour(std::uint32_t rgb) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "rgb(%u,%u,%u)", rgb & 0xFF, rgb >> 8 & 0xFF, rgb >> 16 & 0xFF);
  return buf;
}

std::string BuildCss(const std::map<int, std::uint32_t>& replaced) {
  std::string css;
  for (const auto& [element, rgb] : replaced) {
    auto it = CssUses().find(element);
    if (it == CssUses().end()) continue;
    const std::string colour = CssColour(rgb);
    for (const CssUse& use : it->second) {
      std::string body = use.properties;
      for (size_t at = body.find("%s"); at != std::string::npos; at = body.find("%s", at + colour.size()))
        body.replace(at, 2, colour);
      css += std::string(use.selector) + " { " + body + " }\n";
    }
  }
  return css;
}

void Apply(Palette& p) {
  GdkScreen* screen = gdk_screen_get_default();
  p.css = BuildCss(p.replaced);
  if (p.css.empty()) {
    if (p.installed && screen) gtk_style_context_remove_provider_for_screen(screen, GTK_STYLE_PROVIDER(p.provider));
    p.installed = false;
    return;
  }
  if (!p.provider) p.provider = gtk_css_provider_new();
  gtk_css_provider_load_from_data(p.provider, p.css.c_str(), static_cast<gssize>(p.css.size()), nullptr);
  // Application priority: above the theme and the desktop's settings, below the colours the program
  // gives single windows (those are added to the window itself and win at equal priority), so the
  // calculations list and the views keep their own colours.
  if (!p.installed && screen) {
    gtk_style_context_add_provider_for_screen(screen, GTK_STYLE_PROVIDER(p.provider),
                                              GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    p.installed = true;
  }
}

}  // namespace

std::uint32_t GetSysColour(int element) {
  if (element < 0 || element >= kElementCount) return 0;
  Palette& p = State();
  auto it = p.replaced.find(element);
  return it != p.replaced.end() ? it->second : p.theme[element];
}

void SetSysColours(int count, const int* elements, const std::uint32_t* colours) {
  Palette& p = State();
  for (int i = 0; i < count; ++i) {
    const int e = elements[i];
    if (e < 0 || e >= kElementCount) continue;
    // The theme's own colour is no replacement: the element goes back to the theme.
    if (colours[i] == p.theme[e])
      p.replaced.erase(e);
    else
      p.replaced[e] = colours[i];
  }
  Apply(p);
}

bool IsPaletteReplaced() { return State().installed; }

std::string ReplacedPaletteCss() { return State().installed ? State().css : std::string(); }

}  // namespace kvcolours
