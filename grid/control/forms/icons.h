// The grid's icons. Built-in icons are the program's own artwork (drawn as SVG here), loaded
// per kind and size on first use and cached as image, pixmap and image-list entry. SVG icon
// lists come from the images file next to the program and are put into labels, buttons and
// actions by name; a name the images file lacks (or a program without one) takes the
// monochrome icon of the installed icon theme that the name stands for.
#pragma once

#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "grid/control/grid_bitmap.h"
#include "grid/control/grid_types.h"
#include "grid/control/images_file.h"

class QAbstractButton;
class QAction;
class QObject;

namespace quenda {

// The SVG text of a built-in icon by its resource base name ("" for an unknown name).
std::string BuiltInIconSvg(const std::string& BaseName);

// One size of pictures kept by index.
class TGridImageList {
 public:
  explicit TGridImageList(int Size) : size_(Size) {}
  int Size() const { return size_; }
  int Add(const QPixmap& Pixmap);
  int Count() const { return static_cast<int>(items_.size()); }
  const QPixmap& operator[](int i) const { return items_.at(static_cast<size_t>(i)); }

 private:
  int size_;
  std::vector<QPixmap> items_;
};

class TMarluxResource {
 public:
  // The cached picture of that kind and size; null for pngNone. The same object every time.
  const QImage* GetPNG(TMarluxPNGIcon PngType, TMarluxPNGSize Size);
  // The picture drawn on the transparent colour $027447D6; null without a picture.
  const QImage* GetBitmap(TMarluxPNGIcon PngType, TMarluxPNGSize Size);
  TGridImageList& GetImageList(TMarluxPNGSize Size);
  // The entry in the image list of that size (in pixels); -1 for a size outside 16/24/32/64.
  int GetImageListIndex(TMarluxPNGIcon PngType, int SizePixels);

 private:
  std::map<std::pair<int, int>, std::unique_ptr<QImage>> png_, bmp_;
  std::map<std::pair<int, int>, int> items_;
  std::map<int, std::unique_ptr<TGridImageList>> lists_;
};
// The program-wide store; it also feeds the grid's painting with the icons' pixels.
TMarluxResource& MarluxResource();
void RegisterGridIcons();

// The SVG text of the icon theme's picture for one of the program's icon names ("" when the
// name stands for none or the theme is not installed). The theme is the freedesktop theme
// "breeze", looked up in the data folders of XDG_DATA_DIRS.
std::string ThemeIconSvg(const std::string& Name);

// A button that got no icon shows its hint as text, never an empty face or its object name.
void HintAsTextWhenNoIcon(QAbstractButton* Button);
// The named monochrome icon on a button (when it has none yet) and its hint, which is also its
// text when no icon can be found.
void SetButtonFace(QAbstractButton* Button, const std::string& IconName, const QString& Hint, int Size = 20);

class ESVGIconsList : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TSVGIconsList {
 public:
  // The monochrome icons ("Collection"), read from the images file on first use.
  TSVGIconCollection& SVGCollection();
  void SetSVGCollection(TSVGIconCollection* Value);
  // The coloured icons ("Forms").
  TSVGIconCollection& SVGFormCollection();
  void SetSVGFormCollection(TSVGIconCollection* Value);
  bool DarkMode = false;
  // The images file read by the getters (next to the program unless set).
  std::string ImagesFileName;

  // The monochrome icon (#E0E0E0 in dark mode, #263238 otherwise) into Sender (a QLabel, a
  // button or a QAction), from the images file or else the icon theme; ESVGIconsList
  // "Image \"Name\" not found" when neither has it.
  static void SetMonoImage(QObject* Sender, const std::string& Name, int Size);
  // The coloured icon, or the monochrome one when only that exists.
  static void SetColorImage(QObject* Sender, const std::string& Name, int Size);

 private:
  TSVGIconCollection* Load(bool Forms);
  TSVGIconCollection* mono_ = nullptr;
  TSVGIconCollection* forms_ = nullptr;
  std::unique_ptr<TSVGIconCollection> owned_mono_, owned_forms_;
};
TSVGIconsList& SVGIconsList();

// The fill series reads the month and day names of named locales from Qt's locale data.
void RegisterGridLocaleNames();

// An SVG text drawn at Size pixels, optionally recoloured (every drawn pixel takes Color).
QPixmap RenderSvgIcon(const std::string& SvgText, int Size, const QColor& Color = QColor());

// A picture's pixels as the grid's painting takes them.
TGridBitmap GridBitmapOf(const QImage& Image);

}  // namespace quenda
