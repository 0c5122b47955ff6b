#pragma once
// The viewer's scene graph and what lives in it: layers, named polylines, screen texts.
//
// Frames: world coordinates are what the host's services speak (model + origin). The scene
// graph itself is kept in model coordinates (world - origin), so that vertices near the scene
// stay small floats; every placement is a double matrix, every world value a double.

#include <osg/BoundingBox>
#include <osg/Camera>
#include <osg/Group>
#include <osg/MatrixTransform>
#include <osg/Vec4>
#include <osgText/Text>

#include "locate/location_loader.h"

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace qvz3d::viewer {

/** Node masks: only layers are hit by picks. */
enum NodeMask : unsigned {
  kLayerMask = 0x1,
  kDrawingMask = 0x2,
  kOverlayMask = 0x4,
};

/** Layer type numbers as the host's layer list reports them. 1 and 4 are model layers. */
enum LayerType : int {
  kCityModelLayer = 1,
  kTileSetLayer = 12,
};

/** One layer of the scene. */
struct Layer {
  std::string name;    ///< UTF-8
  int type = kCityModelLayer;
  std::string source;  ///< native path of the file or data folder it was loaded from
  osg::ref_ptr<osg::MatrixTransform> node;  ///< data → model coordinates, set by the scene
  osg::Matrixd dataToModel;  ///< used when !worldFixed
  osg::Matrixd dataToWorld;  ///< used when worldFixed (a data set without a positioning)
  bool worldFixed = false;
  /** How a tile set was placed when it was loaded (its files may have changed since). */
  std::optional<lx3d::DataSetPlacement> placement;
  bool visible = true;
  bool addedByPlugin = false;  ///< through the host library (AddLayer), not by the host's menus
  void* handle = nullptr;  ///< the SDK's object for this layer, owned by the host backend
};

/** 16-byte identifier of texts, groups and text layers. */
using Id = std::array<unsigned char, 16>;

/** One screen text: an anchor in model coordinates, drawn in the overlay camera. */
struct ScreenText {
  osg::Vec3d anchor;  ///< model coordinates
  std::string text;   ///< UTF-8
  float sizePx = 20;  ///< character size in logical pixels
  osg::ref_ptr<osgText::Text> drawable;
};

class ViewerScene {
 public:
  ViewerScene();

  /** What the main camera renders (model coordinates). */
  osg::Group* root() const { return root_.get(); }
  /** The overlay camera of the screen texts; placed into the view's graph by the view. */
  osg::Camera* overlay() const { return overlay_.get(); }

  /** World = model + origin. Moving the origin keeps data sets placed in world coordinates. */
  void setOrigin(const osg::Vec3d& world);
  const osg::Vec3d& origin() const { return origin_; }
  bool originSet() const { return originSet_; }

  /** Adds a layer (its node must not be in the scene yet); the pointer stays valid until removed. */
  Layer* addLayer(std::unique_ptr<Layer> layer);
  /** Removes the layer; false when it is not one of this scene's. */
  bool removeLayer(const Layer* layer);
  /** The first layer named name (UTF-8), or null. */
  Layer* findLayer(const std::string& name) const;
  const std::vector<std::unique_ptr<Layer>>& layers() const { return layers_; }
  void setVisible(Layer& layer, bool visible);

  /** World box of a layer, accumulated in double from its local box; false when empty. */
  bool layerBox(const Layer& layer, osg::BoundingBoxd& world) const;
  /** World box of every model layer (types 1 and 4); false when there is none. */
  bool modelBox(osg::BoundingBoxd& world) const;

  /** Adds one polyline (model coordinates) under name; several may share a name. width in px. */
  void addPolyline(const std::string& name, const std::vector<osg::Vec3d>& points,
                   const osg::Vec4& colour, float width);
  /** Removes every polyline of name; false when there was none. */
  bool freePolylines(const std::string& name);
  /** Names of the polylines now drawn, with their point lists (model coordinates). */
  std::map<std::string, std::vector<std::vector<osg::Vec3d>>> polylines() const;

  /** Adds a screen text anchored at a model point; returns its new identifier. */
  Id addText(const osg::Vec3d& anchor, const std::string& utf8, float sizePx,
             const osg::Vec4& colour);
  /** Removes a text; false when no text has that identifier. */
  bool removeText(const Id& id);
  const std::map<Id, ScreenText>& texts() const { return texts_; }
  /** Places every text in the overlay at its anchor's window position (device pixels). */
  void placeTexts(const osg::Matrixd& viewProjection, const osg::Matrixd& window,
                  double deviceRatio);
  /** Sizes the overlay camera to the window (device pixels). */
  void resizeOverlay(int width, int height);

 private:
  void applyPlacement(Layer& layer) const;

  osg::ref_ptr<osg::Group> root_;
  osg::ref_ptr<osg::Group> layerGroup_;
  osg::ref_ptr<osg::Group> drawingGroup_;
  osg::ref_ptr<osg::Camera> overlay_;
  osg::Vec3d origin_;
  bool originSet_ = false;
  std::vector<std::unique_ptr<Layer>> layers_;
  std::multimap<std::string, osg::ref_ptr<osg::Node>> polylines_;
  std::map<Id, ScreenText> texts_;
  unsigned long long nextText_ = 1;
};

/** A font with Chinese glyphs, by absolute path (fontconfig would silently substitute one without). */
osgText::Font* chineseFont();

}  // namespace qvz3d::viewer
