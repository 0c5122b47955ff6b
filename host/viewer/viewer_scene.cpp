/*
 * Keeps an OpenSceneGraph tree in model coordinates, with layers and polylines as two branches
 * under one root, and screen texts in a separate overlay camera that works in pixels. Each layer,
 * polyline and text is held twice, in a container here and as a node or drawable in the graph, so
 * both must change together. A layer's matrix is derived from the origin when it is added and
 * again when the origin moves. Text positions depend on the camera, so placeTexts has to run again
 * whenever the view or the window changes, with resizeOverlay given the same pixel size.
 */
#include "host/viewer/viewer_scene.h"

#include <osg/ComputeBoundsVisitor>
#include <osg/Geode>
#include <osg/Geometry>
#include <osg/LineWidth>
#include <osg/MatrixTransform>
#include <osgText/Font>

#include <algorithm>
#include <filesystem>

namespace qvz3d::viewer {

// The static runs its search once, on the first call, and owns the font from then on, so callers
// share one object. Without a readable listed file the library's default font is kept for the
// whole run.
osgText::Font* chineseFont() {
  static osg::ref_ptr<osgText::Font> font = [] {
    for (const char* path : {"/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
                             "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc"}) {
      if (std::filesystem::exists(path)) {
        osg::ref_ptr<osgDB::Options> options = new osgDB::Options;
        options->setPluginStringData("index", "0");
        if (osg::ref_ptr<osgText::Font> f = osgText::readRefFontFile(path, options.get())) return f;
      }
    }
    return osg::ref_ptr<osgText::Font>(osgText::Font::getDefaultFont());
  }();
  return font.get();
}

ViewerScene::ViewerScene()
    : root_(new osg::Group), layerGroup_(new osg::Group), drawingGroup_(new osg::Group),
      overlay_(new osg::Camera) {
  // The branch mask tells kinds of content apart. Visibility uses the layer node's own mask, so
  // hiding a layer leaves this one alone.
  layerGroup_->setNodeMask(kLayerMask);
  drawingGroup_->setNodeMask(kDrawingMask);
  drawingGroup_->getOrCreateStateSet()->setMode(GL_LIGHTING, osg::StateAttribute::OFF);
  root_->addChild(layerGroup_);
  root_->addChild(drawingGroup_);

  overlay_->setReferenceFrame(osg::Transform::ABSOLUTE_RF);
  overlay_->setRenderOrder(osg::Camera::POST_RENDER);
  // Only depth is cleared: the overlay renders after the scene and must leave its colours
  // standing.
  overlay_->setClearMask(GL_DEPTH_BUFFER_BIT);
  overlay_->setAllowEventFocus(false);
  overlay_->setViewMatrix(osg::Matrixd::identity());
  overlay_->setNodeMask(kOverlayMask);
  osg::StateSet* state = overlay_->getOrCreateStateSet();
  state->setMode(GL_LIGHTING, osg::StateAttribute::OFF);
  state->setMode(GL_DEPTH_TEST, osg::StateAttribute::OFF);
  // This geode must stay child 0; addText and removeText fetch it by that index.
  overlay_->addChild(new osg::Geode);
  resizeOverlay(800, 600);
}

void ViewerScene::resizeOverlay(int width, int height) {
  // A zero width or height would make the projection divide by zero, hence the minimum of 1.
  overlay_->setProjectionMatrixAsOrtho2D(0, std::max(width, 1), 0, std::max(height, 1));
}

void ViewerScene::setOrigin(const osg::Vec3d& world) {
  origin_ = world;
  originSet_ = true;
  // With the origin's x going from 100 to 150, a worldFixed layer at world 120 moves from model 20
  // to -30. Other layers, polylines and text anchors keep their model coordinates and so shift in
  // the world.
  for (auto& layer : layers_) applyPlacement(*layer);
}

void ViewerScene::applyPlacement(Layer& layer) const {
  // Vectors multiply from the left, so the leftmost matrix applies first: data to world, then
  // minus the origin.
  layer.node->setMatrix(layer.worldFixed ? layer.dataToWorld * osg::Matrixd::translate(-origin_)
                                         : layer.dataToModel);
}

Layer* ViewerScene::addLayer(std::unique_ptr<Layer> layer) {
  // A placement may scale: keep the normals of lit faces unit length.
  layer->node->getOrCreateStateSet()->setMode(GL_NORMALIZE, osg::StateAttribute::ON);
  applyPlacement(*layer);
  layer->node->setNodeMask(layer->visible ? ~0u : 0u);
  layerGroup_->addChild(layer->node);
  // The vector holds owning pointers, so its growth moves those and not the Layer that callers
  // point to.
  layers_.push_back(std::move(layer));
  return layers_.back().get();
}

bool ViewerScene::removeLayer(const Layer* layer) {
  const auto it = std::find_if(layers_.begin(), layers_.end(),
                               [layer](const auto& l) { return l.get() == layer; });
  if (it == layers_.end()) return false;
  // The node must leave the graph before the erase, which destroys the Layer and leaves callers'
  // pointers to it dangling.
  layerGroup_->removeChild((*it)->node);
  layers_.erase(it);
  return true;
}

Layer* ViewerScene::findLayer(const std::string& name) const {
  for (const auto& layer : layers_)
    if (layer->name == name) return layer.get();
  return nullptr;
}

void ViewerScene::setVisible(Layer& layer, bool visible) {
  layer.visible = visible;
  layer.node->setNodeMask(visible ? ~0u : 0u);
}

bool ViewerScene::layerBox(const Layer& layer, osg::BoundingBoxd& world) const {
  osg::BoundingBox local;
  // Visiting the children instead of the node keeps the node's own matrix out of the box and still
  // works for a hidden layer, whose node mask is 0.
  for (unsigned k = 0; k < layer.node->getNumChildren(); ++k) {
    osg::ComputeBoundsVisitor bounds;
    layer.node->getChild(k)->accept(bounds);
    if (bounds.getBoundingBox().valid()) {
      local.expandBy(bounds.getBoundingBox());
    } else {
      // A tile whose levels are all paged out still has its declared sphere.
      local.expandBy(layer.node->getChild(k)->getBound());
    }
  }
  if (!local.valid()) return false;
  const osg::Matrixd toWorld = layer.worldFixed
                                   ? layer.dataToWorld
                                   : layer.dataToModel * osg::Matrixd::translate(origin_);
  world.init();
  // All eight corners are transformed because a rotation can make any of them the extreme one; the
  // result encloses the layer but may be looser than its geometry.
  for (unsigned corner = 0; corner < 8; ++corner)
    world.expandBy(osg::Vec3d(local.corner(corner)) * toWorld);
  return true;
}

bool ViewerScene::modelBox(osg::BoundingBoxd& world) const {
  world.init();
  for (const auto& layer : layers_) {
    osg::BoundingBoxd box;
    // Visibility is not checked, so hidden model layers count too.
    if ((layer->type == 1 || layer->type == 4) && layerBox(*layer, box)) world.expandBy(box);
  }
  return world.valid();
}

void ViewerScene::addPolyline(const std::string& name, const std::vector<osg::Vec3d>& points,
                              const osg::Vec4& colour, float width) {
  if (points.empty()) return;
  // Vertices are floats: relative to the line's first point, under a double-precision
  // transform, as the tile sets are, so that a line near 6e6 still ends on its points.
  const osg::Vec3d local = points.front();
  osg::ref_ptr<osg::Geometry> line = new osg::Geometry;
  osg::ref_ptr<osg::Vec3Array> vertices = new osg::Vec3Array;
  // The subtraction happens in double before narrowing. Near 6e6 floats step by 0.5, so 6000000.3
  // would become 6000000.5, while its offset 0.3 from a first point at 6000000 survives.
  for (const osg::Vec3d& p : points) vertices->push_back(osg::Vec3(p - local));
  osg::ref_ptr<osg::Vec4Array> colours = new osg::Vec4Array;
  colours->push_back(colour);
  line->setVertexArray(vertices);
  line->setColorArray(colours, osg::Array::BIND_OVERALL);
  line->addPrimitiveSet(new osg::DrawArrays(GL_LINE_STRIP, 0, static_cast<GLsizei>(points.size())));
  line->getOrCreateStateSet()->setAttributeAndModes(new osg::LineWidth(width));
  // Drawn over the scene so that a line on a roof is never half hidden.
  line->getOrCreateStateSet()->setMode(GL_DEPTH_TEST, osg::StateAttribute::OFF);
  // Without a depth test the drawing order decides, and bin 100 comes after the default bins.
  line->getOrCreateStateSet()->setRenderBinDetails(100, "RenderBin");
  osg::ref_ptr<osg::Geode> geode = new osg::Geode;
  geode->addDrawable(line);
  osg::ref_ptr<osg::MatrixTransform> placed = new osg::MatrixTransform(osg::Matrixd::translate(local));
  placed->addChild(geode);
  placed->setName(name);
  drawingGroup_->addChild(placed);
  polylines_.emplace(name, placed);
}

bool ViewerScene::freePolylines(const std::string& name) {
  const auto range = polylines_.equal_range(name);
  // Taken before the erase, which invalidates range.first.
  const bool any = range.first != range.second;
  for (auto it = range.first; it != range.second; ++it) drawingGroup_->removeChild(it->second);
  polylines_.erase(range.first, range.second);
  return any;
}

// Undoes addPolyline, and its unchecked casts rely on the exact transform, geode and geometry
// nesting built there.
std::map<std::string, std::vector<std::vector<osg::Vec3d>>> ViewerScene::polylines() const {
  std::map<std::string, std::vector<std::vector<osg::Vec3d>>> out;
  for (const auto& [name, node] : polylines_) {
    const auto* placed = static_cast<const osg::MatrixTransform*>(node.get());
    const osg::Vec3d local = placed->getMatrix().getTrans();
    const auto* geometry = placed->getChild(0)->asGeode()->getDrawable(0)->asGeometry();
    const auto* vertices = static_cast<const osg::Vec3Array*>(geometry->getVertexArray());
    std::vector<osg::Vec3d> points;
    for (const osg::Vec3& v : *vertices) points.push_back(local + osg::Vec3d(v));
    out[name].push_back(std::move(points));
  }
  return out;
}

Id ViewerScene::addText(const osg::Vec3d& anchor, const std::string& utf8, float sizePx,
                        const osg::Vec4& colour) {
  Id id{};
  unsigned long long n = nextText_++;
  id[0] = 0x7E;  // never the all-zero "none"
  // The counter goes in lowest byte first: 258 gives id[8] = 2 and id[9] = 1. It only rises, so
  // removing a text does not free its identifier for reuse.
  for (int k = 0; k < 8; ++k) id[8 + k] = static_cast<unsigned char>(n >> (8 * k));
  osg::ref_ptr<osgText::Text> text = new osgText::Text;
  text->setFont(chineseFont());
  text->setCharacterSize(sizePx);
  text->setColor(colour);
  text->setBackdropType(osgText::Text::OUTLINE);
  text->setText(utf8, osgText::String::ENCODING_UTF8);
  // placeTexts keeps altering the drawable, and DYNAMIC makes threaded viewers finish drawing it
  // before the next update.
  text->setDataVariance(osg::Object::DYNAMIC);
  overlay_->getChild(0)->asGeode()->addDrawable(text);
  texts_[id] = ScreenText{anchor, utf8, sizePx, text};
  return id;
}

bool ViewerScene::removeText(const Id& id) {
  const auto it = texts_.find(id);
  if (it == texts_.end()) return false;
  overlay_->getChild(0)->asGeode()->removeDrawable(it->second.drawable);
  texts_.erase(it);
  return true;
}

void ViewerScene::placeTexts(const osg::Matrixd& viewProjection, const osg::Matrixd& window,
                             double deviceRatio) {
  for (auto& [id, text] : texts_) {
    const osg::Vec4d clip = osg::Vec4d(text.anchor, 1.0) * viewProjection;
    // At or behind the eye w is not positive, and the division below would mirror the anchor onto
    // the screen or divide by zero.
    const bool inFront = clip.w() > 0;
    text.drawable->setNodeMask(inFront ? ~0u : 0u);
    if (!inFront) continue;
    const osg::Vec3d ndc(clip.x() / clip.w(), clip.y() / clip.w(), clip.z() / clip.w());
    // For a window matrix mapping -1..1 to 0..800, clip x 2 with w 4 gives 0.5 and lands at pixel
    // 600.
    const osg::Vec3d pixel = ndc * window;
    text.drawable->setPosition(osg::Vec3(pixel.x(), pixel.y(), 0));
    // Computed from the stored logical size each time, so repeated calls do not compound: 20 at
    // ratio 2 stays 40.
    text.drawable->setCharacterSize(static_cast<float>(text.sizePx * deviceRatio));
  }
}

}  // namespace qvz3d::viewer
