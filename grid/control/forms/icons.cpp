/*
 * Draws, caches and hands out icons for the grid and its forms. Built-in icons go from a name
 * through BuiltInIconSvg and RenderSvgIcon into the caches of TMarluxResource, and
 * RegisterGridIcons offers them to the grid as plain pixel arrays. Named icons for labels, buttons
 * and actions come from SVG collections loaded on first use, with the installed icon theme as the
 * second source. Both paths render through RenderSvgIcon, which makes a QPixmap and so needs a
 * running Qt GUI application.
 */
#include "grid/control/forms/icons.h"

#include <QAbstractButton>
#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <unordered_map>

#include "grid/control/grid_icons.h"

namespace quenda {

// ---- the built-in artwork ------------------------------------------------------------------------

namespace detail_icons {

// Bodies are drawn in a space of 64 by 64 units and stretched to the requested size by
// RenderSvgIcon. At 16 pixels one pixel covers 4 units, so the outline of Box is one pixel wide.
std::string Svg(const std::string& body) {
  return R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 64 64">)" + body + "</svg>";
}

std::string Box(const std::string& fill, const std::string& inner = "") {
  return Svg(R"(<rect x="6" y="6" width="52" height="52" rx="8" fill=")" + fill +
             R"(" stroke="#37474F" stroke-width="4"/>)" + inner);
}

std::string Circle(const std::string& fill, const std::string& inner) {
  return Svg(R"(<circle cx="32" cy="32" r="28" fill=")" + fill + R"("/>)" + inner);
}

const std::string kCheck = R"(<path d="M16 33 L27 44 L48 21" fill="none" stroke="#FFFFFF" stroke-width="7"/>)";
const std::string kCross = R"(<path d="M20 20 L44 44 M44 20 L20 44" stroke="#FFFFFF" stroke-width="7"/>)";

std::string Arrow(int degrees, const std::string& fill) {
  // For 90 degrees this yields rotate(90 32 32), a turn about the centre of the view box. The raw
  // strings use the delimiter x because the closing part contains a bracket followed by a quote,
  // which would end a plain raw string.
  return Circle(fill, R"x(<path d="M32 16 L46 34 H37 V48 H27 V34 H18 Z" fill="#FFFFFF" transform="rotate()x" +
                          std::to_string(degrees) + R"x( 32 32)"/>)x");
}

std::string Triangle(bool up, const std::string& fill) {
  return Svg(up ? R"(<path d="M32 8 L58 52 H6 Z" fill=")" + fill + R"("/>)"
                : R"(<path d="M32 56 L58 12 H6 Z" fill=")" + fill + R"("/>)");
}

std::string Shape(const std::string& kind, const std::string& fill) {
  // The kind is what follows the colour in the icon's name and is matched exactly as spelled here;
  // any other kind gets the last path.
  if (kind == "circle") return Svg(R"(<circle cx="32" cy="32" r="26" fill=")" + fill + R"("/>)");
  if (kind == "squere") return Svg(R"(<rect x="8" y="8" width="48" height="48" rx="6" fill=")" + fill + R"("/>)");
  return Svg(R"(<path d="M32 56 L8 30 A13 13 0 0 1 32 14 A13 13 0 0 1 56 30 Z" fill=")" + fill + R"("/>)");
}

// A coloured tile with the name's first letter, for the icons without a drawn symbol.
std::string Letter(const std::string& name) {
  static const char* kColours[] = {"#1E88E5", "#43A047", "#F4511E", "#8E24AA", "#00897B", "#6D4C41", "#3949AB"};
  // The hash gives a name the same tile colour throughout one run; the standard does not promise
  // the same value in the next.
  size_t hash = std::hash<std::string>()(name);
  std::string letter = name.empty() ? "?" : std::string(1, static_cast<char>(std::toupper(name[0])));
  return Svg(std::string(R"(<rect x="4" y="4" width="56" height="56" rx="12" fill=")") + kColours[hash % 7] +
             R"("/><text x="32" y="45" font-size="36" font-family="sans-serif" font-weight="bold" )"
             R"(text-anchor="middle" fill="#FFFFFF">)" +
             letter + "</text>");
}

}  // namespace detail_icons

// Letter case is ignored, and exact names are tested before the colour prefixes. A name that
// matches nothing still gets a letter tile, so only an empty name returns an empty text.
std::string BuiltInIconSvg(const std::string& BaseName) {
  using namespace detail_icons;
  std::string n = BaseName;
  // tolower is undefined for negative values other than EOF, hence the cast.
  for (char& c : n) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (n.empty()) return {};
  if (n == "uncheckedcheckbox") return Box("#FFFFFF");
  if (n == "checkedcheckbox") return Box("#1E88E5", kCheck);
  if (n == "indeterminatecheckbox") return Box("#FFFFFF", R"(<rect x="18" y="28" width="28" height="8" fill="#1E88E5"/>)");
  if (n == "checked" || n == "checkmark" || n == "approval") return Circle("#43A047", kCheck);
  if (n == "cancel" || n == "cancel2" || n == "delete" || n == "delete_2" || n == "error") return Circle("#E53935", kCross);
  if (n == "plus") return Circle("#43A047", R"(<path d="M32 16 V48 M16 32 H48" stroke="#FFFFFF" stroke-width="8"/>)");
  if (n == "minus") return Circle("#E53935", R"(<path d="M16 32 H48" stroke="#FFFFFF" stroke-width="8"/>)");
  // The name circled-7 draws a 7: the eight characters of the prefix are cut off.
  if (n.rfind("circled-", 0) == 0)
    return Circle("#546E7A", R"(<text x="32" y="44" font-size="34" font-family="sans-serif" text-anchor="middle" )"
                             R"(fill="#FFFFFF">)" +
                                 n.substr(8) + "</text>");
  if (n == "circledup") return Arrow(0, "#1E88E5");
  if (n == "circledright" || n == "circledright2") return Arrow(90, n.back() == '2' ? "#00897B" : "#1E88E5");
  if (n == "circleddown" || n == "circleddown2") return Arrow(180, n.back() == '2' ? "#00897B" : "#1E88E5");
  if (n == "circledleft" || n == "circledleft2") return Arrow(270, n.back() == '2' ? "#00897B" : "#1E88E5");
  if (n == "upgreen" || n == "downgreen") return Triangle(n[0] == 'u', "#43A047");
  if (n == "upred" || n == "downred") return Triangle(n[0] == 'u', "#E53935");
  if (n == "highpriority" || n == "mediumpriority" || n == "lowpriority")
    return Triangle(true, n[0] == 'h' ? "#E53935" : n[0] == 'm' ? "#FB8C00" : "#FDD835");
  // The name bluecircle becomes Shape("circle") with the blue fill.
  for (const char* colour : {"blue", "red", "green"})
    if (n.rfind(colour, 0) == 0) {
      std::string fill = colour == std::string("blue") ? "#1E88E5" : colour == std::string("red") ? "#E53935" : "#43A047";
      return Shape(n.substr(std::string(colour).size()), fill);
    }
  return Letter(BaseName);
}

QPixmap RenderSvgIcon(const std::string& SvgText, int Size, const QColor& Color) {
  QImage image(Size, Size, QImage::Format_ARGB32_Premultiplied);
  // A new QImage has undefined pixels, and the drawing covers only part of them, so the image is
  // cleared first.
  image.fill(Qt::transparent);
  QSvgRenderer renderer(QByteArray::fromStdString(SvgText));
  {
    // The enclosing block ends the painter before the image is turned into a pixmap.
    QPainter p(&image);
    renderer.render(&p);
    if (Color.isValid()) {
      // SourceIn keeps the alpha already drawn and replaces the colour, which turns the picture
      // into a one-coloured silhouette with smooth edges. An invalid colour leaves the picture's
      // own colours.
      p.setCompositionMode(QPainter::CompositionMode_SourceIn);
      p.fillRect(image.rect(), Color);
    }
  }
  return QPixmap::fromImage(image);
}

// ---- built-in icons --------------------------------------------------------------------------------

int TGridImageList::Add(const QPixmap& Pixmap) {
  items_.push_back(Pixmap);
  return Count() - 1;
}

const QImage* TMarluxResource::GetPNG(TMarluxPNGIcon PngType, TMarluxPNGSize Size) {
  if (PngType == pngNone) return nullptr;
  // The first request creates an empty slot, which is filled below. The image lives on the heap
  // and belongs to the cache, so callers may keep the pointer but must not delete it.
  auto& slot = png_[{PngType, Size}];
  if (!slot) {
    int px = kPngSizes[Size];
    slot = std::make_unique<QImage>(RenderSvgIcon(BuiltInIconSvg(PngIconBaseName(PngType)), px).toImage());
  }
  return slot.get();
}

const QImage* TMarluxResource::GetBitmap(TMarluxPNGIcon PngType, TMarluxPNGSize Size) {
  const QImage* png = GetPNG(PngType, Size);
  if (!png) return nullptr;
  auto& slot = bmp_[{PngType, Size}];
  if (!slot) {
    slot = std::make_unique<QImage>(png->size(), QImage::Format_ARGB32);
    // The PNG is painted over this fill, so the colour stays visible where the PNG is fully
    // transparent and blends in at half-transparent edges.
    slot->fill(QColor(0xD6, 0x47, 0x74, 0x02));  // the transparent colour $027447D6
    QPainter p(slot.get());
    p.drawImage(0, 0, *png);
  }
  return slot.get();
}

TGridImageList& TMarluxResource::GetImageList(TMarluxPNGSize Size) {
  auto& slot = lists_[Size];
  if (!slot) slot = std::make_unique<TGridImageList>(kPngSizes[Size]);
  return *slot;
}

// Gives the icon's position in the image list of that size and adds the icon on the first request.
// items_ remembers the position, so that repeated requests do not append the picture again. A size
// that is not in kPngSizes gives -1.
int TMarluxResource::GetImageListIndex(TMarluxPNGIcon PngType, int SizePixels) {
  int size = -1;
  for (int i = 0; i < 4; ++i)
    if (kPngSizes[i] == SizePixels) size = i;
  if (size < 0) return -1;
  auto it = items_.find({PngType, size});
  if (it != items_.end()) return it->second;
  const QImage* png = GetPNG(PngType, static_cast<TMarluxPNGSize>(size));
  QImage opaque = png ? png->convertToFormat(QImage::Format_RGB32) : QImage(SizePixels, SizePixels, QImage::Format_RGB32);
  int index = GetImageList(static_cast<TMarluxPNGSize>(size)).Add(QPixmap::fromImage(opaque));
  items_[{PngType, size}] = index;
  return index;
}

TMarluxResource& MarluxResource() {
  static TMarluxResource resource;
  return resource;
}

void RegisterGridIcons() {
  // Static because the lambda outlives this call. A std::map does not move its nodes, so bitmaps
  // already given to the grid stay where they are when others are added.
  static std::map<std::pair<int, int>, TGridBitmap> pixels;
  GridIconSource() = [](TMarluxPNGIcon Icon, int SizePixels) -> const TGridBitmap* {
    int size = -1;
    for (int i = 0; i < 4; ++i)
      if (kPngSizes[i] == SizePixels) size = i;
    if (size < 0 || Icon == pngNone) return nullptr;
    auto [it, added] = pixels.try_emplace({Icon, size});
    // Converted on the first request only. GetPNG returns null just for pngNone, which was turned
    // away above.
    if (added) it->second = GridBitmapOf(*MarluxResource().GetPNG(Icon, static_cast<TMarluxPNGSize>(size)));
    return &it->second;
  };
}

TGridBitmap GridBitmapOf(const QImage& Image) {
  // This format makes each 32-bit value 0xAARRGGBB, with the colour not multiplied by the alpha.
  const QImage image = Image.convertToFormat(QImage::Format_ARGB32);
  TGridBitmap bitmap;
  bitmap.Width = image.width();
  bitmap.Height = image.height();
  bitmap.Pixels.reserve(static_cast<size_t>(bitmap.Width) * static_cast<size_t>(bitmap.Height));
  // Rows follow one another from the top without gaps: in an image 16 wide, the pixel at x 3, y 2
  // becomes Pixels[35].
  for (int y = 0; y < image.height(); ++y) {
    const auto* line = reinterpret_cast<const uint32_t*>(image.constScanLine(y));
    bitmap.Pixels.insert(bitmap.Pixels.end(), line, line + image.width());
  }
  return bitmap;
}

// ---- SVG icon lists --------------------------------------------------------------------------------

TSVGIconCollection* TSVGIconsList::Load(bool Forms) {
  std::string file = ImagesFileName;
  if (file.empty())
    file = QDir(QCoreApplication::applicationDirPath()).filePath(TMarluxImagesFile::kFileName).toStdString();
  auto target = std::make_unique<TSVGIconCollection>();
  TMarluxImagesFile::DoRestoreFromFile(file, [&](const std::string& list) -> TSVGIconCollection* {
    return list == (Forms ? "Forms" : "Collection") ? target.get() : nullptr;
  });
  auto& owned = Forms ? owned_forms_ : owned_mono_;
  owned = std::move(target);
  return owned.get();
}

TSVGIconCollection& TSVGIconsList::SVGCollection() {
  // If Load throws, mono_ stays null and the next call tries again.
  if (!mono_) mono_ = Load(false);
  return *mono_;
}

TSVGIconCollection& TSVGIconsList::SVGFormCollection() {
  if (!forms_) forms_ = Load(true);
  return *forms_;
}

void TSVGIconsList::SetSVGCollection(TSVGIconCollection* Value) {
  // Without this test, passing the loaded collection back in would free it and then keep its
  // address. Any other collection stays the caller's and must outlive its use here; null makes the
  // next SVGCollection call load from the file.
  if (Value == mono_) return;
  owned_mono_.reset();
  mono_ = Value;
}

void TSVGIconsList::SetSVGFormCollection(TSVGIconCollection* Value) {
  if (Value == forms_) return;
  owned_forms_.reset();
  forms_ = Value;
}

TSVGIconsList& SVGIconsList() {
  static TSVGIconsList list;
  return list;
}

namespace detail_icons {

// Null and objects of other classes are passed over silently.
void PutIcon(QObject* Sender, const QPixmap& Pixmap) {
  if (auto* label = qobject_cast<QLabel*>(Sender))
    label->setPixmap(Pixmap);
  else if (auto* button = qobject_cast<QAbstractButton*>(Sender))
    button->setIcon(QIcon(Pixmap));
  else if (auto* action = qobject_cast<QAction*>(Sender))
    action->setIcon(QIcon(Pixmap));
}

}  // namespace detail_icons

// Looks in the collection first, then in the icon theme, and throws ESVGIconsList when both have
// nothing. The colour follows DarkMode at the time of the call, so pictures set earlier keep their
// old colour until they are set again.
void TSVGIconsList::SetMonoImage(QObject* Sender, const std::string& Name, int Size) {
  TSVGIconsList& list = SVGIconsList();
  std::string svg;
  try {
    TSVGIconCollection& mono = list.SVGCollection();
    if (int i = mono.IndexOf(Name); i >= 0) svg = mono.Items[static_cast<size_t>(i)].SVGText;
  } catch (const std::exception&) {
    // no images file: the icon theme stands in
  }
  if (svg.empty()) svg = ThemeIconSvg(Name);
  if (svg.empty()) throw ESVGIconsList("Image \"" + Name + "\" not found");
  QColor colour = list.DarkMode ? QColor(0xE0, 0xE0, 0xE0) : QColor(0x26, 0x32, 0x38);
  detail_icons::PutIcon(Sender, RenderSvgIcon(svg, Size, colour));
}

void TSVGIconsList::SetColorImage(QObject* Sender, const std::string& Name, int Size) {
  int i = -1;
  TSVGIconCollection* forms = nullptr;
  try {
    forms = &SVGIconsList().SVGFormCollection();
    i = forms->IndexOf(Name);
  } catch (const std::exception&) {
  }
  // An index of 0 or more implies that forms was assigned, so the access below needs no null test.
  if (i < 0) {
    SetMonoImage(Sender, Name, Size);
    return;
  }
  detail_icons::PutIcon(Sender, RenderSvgIcon(forms->Items[static_cast<size_t>(i)].SVGText, Size));
}

// ---- the icon theme ----------------------------------------------------------------------------------

namespace detail_icons {

// The program's icon names and the theme's names of the pictures that show the same thing.
const std::unordered_map<std::string, std::string>& ThemeNames() {
  // Names are matched exactly, and a name without an entry is not searched in the theme at all.
  // Several names may share a picture, as column-edit and edit do.
  static const std::unordered_map<std::string, std::string> names = {
      // column chooser and column tools
      {"check-all", "checkbox"}, {"uncheck-all", "edit-select-none"}, {"column-add", "gnumeric-column-add"},
      {"column-delete", "edit-table-delete-column"}, {"column-edit", "document-edit"}, {"column-pin", "pin"},
      {"enter-key", "key-enter"}, {"default", "kt-restore-defaults"}, {"chevron-up", "go-up"},
      {"chevron-down", "go-down"}, {"rename", "edit-rename"}, {"merge-cells", "edit-table-cell-merge"},
      {"user-rights", "user-group-properties"}, {"checkmark-yes", "dialog-ok"}, {"cancel", "dialog-cancel"},
      {"sum", "gnumeric-autosum"}, {"checked-checkbox", "checkbox"}, {"list", "view-list-text"},
      {"database", "server-database"}, {"edit", "document-edit"}, {"a", "draw-text"},
      {"maximum-value", "go-top"}, {"minimum-value", "go-bottom"}, {"bell-curve", "view-statistics"},
      {"numbers-input-form", "formula"},
      // the host frame
      {"column-chooser", "view-file-columns"}, {"quick-filter", "view-filter"}, {"clear-search", "edit-clear"},
      {"search-previous", "go-up-search"}, {"search-next", "go-down-search"}, {"chart", "office-chart-bar"},
      {"full-screen", "view-fullscreen"}, {"pivot", "object-columns"}, {"data-grid", "table"},
      {"grouping", "view-list-tree"}, {"hot-hover", "edit-select"}, {"tree", "view-process-tree"},
      {"additional-data", "documentinfo"}, {"share", "document-share"}, {"clone", "edit-clone"},
      {"copy", "edit-copy"}, {"compare", "kr_comparedirs"}, {"first-row", "go-first"},
      {"previous-row", "go-previous"}, {"next-row", "go-next"}, {"last-row", "go-last"}, {"add-row", "list-add"},
      {"delete-row", "list-remove"}, {"zoom-in", "zoom-in"}, {"zoom-out", "zoom-out"}, {"templates", "template"},
      {"work-modes", "system-users"}, {"apply", "dialog-ok"}, {"close", "dialog-cancel"},
      {"zoom-reset", "zoom-original"}, {"levels", "format-list-ordered"}, {"collapse", "collapse-all"},
      {"expand", "expand-all"}, {"move-up", "arrow-up"}, {"move-down", "arrow-down"}, {"undo", "edit-undo"},
      // charts and the pivot
      {"chart-pie", "office-chart-pie"}, {"chart-doughnut", "office-chart-ring"}, {"chart-area", "office-chart-area"},
      {"chart-lines", "office-chart-line"}, {"chart-columns", "office-chart-bar"},
      {"sort-ascending", "view-sort-ascending"}, {"sort-descending", "view-sort-descending"},
      {"swap-axes", "document-swap"},
  };
  return names;
}

// The theme's file of that picture: the first of its contexts and sizes that has it.
std::string ThemeIconFile(const std::string& ThemeName) {
  const char* dirs = std::getenv("XDG_DATA_DIRS");
  // The system folders come last also when the variable names others.
  std::string list = std::string(dirs && *dirs ? dirs : "") + ":/usr/local/share:/usr/share";
  // The position moves on before the empty test, so skipping a folder cannot stall the loop. With
  // the variable unset the list begins with a colon; the empty first part is skipped and
  // /usr/local/share is tried first.
  for (size_t at = 0; at <= list.size();) {
    size_t end = list.find(':', at);
    if (end == std::string::npos) end = list.size();
    const std::string folder = list.substr(at, end - at);
    at = end + 1;
    if (folder.empty()) continue;
    const std::string theme = folder + "/icons/breeze/";
    // The context outranks the size: a 16 pixel file under actions wins over a 22 pixel file under
    // places.
    for (const char* context : {"actions", "places", "status", "apps", "mimetypes"})
      for (const char* size : {"22", "32", "16"}) {
        std::string path = theme + context + "/" + size + "/" + ThemeName + ".svg";
        if (QFile::exists(QString::fromStdString(path))) return path;
      }
  }
  return "";
}

}  // namespace detail_icons

// Misses are cached as empty texts too, so the folders are searched once per name, and a theme
// installed while the program runs is not noticed for names already asked. The lock covers the
// whole search, and the text is returned as a copy.
std::string ThemeIconSvg(const std::string& Name) {
  static std::mutex mutex;
  static std::unordered_map<std::string, std::string> cache;
  std::lock_guard lock(mutex);
  if (auto it = cache.find(Name); it != cache.end()) return it->second;
  std::string svg;
  const auto& names = detail_icons::ThemeNames();
  if (auto it = names.find(Name); it != names.end()) {
    QFile file(QString::fromStdString(detail_icons::ThemeIconFile(it->second)));
    if (file.open(QIODevice::ReadOnly)) svg = file.readAll().toStdString();
  }
  return cache[Name] = svg;
}

void HintAsTextWhenNoIcon(QAbstractButton* Button) {
  if (Button->icon().isNull()) Button->setText(Button->toolTip());
}

void SetButtonFace(QAbstractButton* Button, const std::string& IconName, const QString& Hint, int Size) {
  // A button that already has an icon keeps it, so a repeated call with another name changes just
  // the hint.
  if (Button->icon().isNull()) {
    try {
      TSVGIconsList::SetMonoImage(Button, IconName, Size);
    } catch (const ESVGIconsList&) {
    }
  }
  // Must come before the next call, which copies the tool tip into the button's text when no icon
  // was found.
  Button->setToolTip(Hint);
  HintAsTextWhenNoIcon(Button);
}

}  // namespace quenda
