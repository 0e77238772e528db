/*
 * Takes over the hold-ended callback by moving it into the layer.
 */
#include "model/NoticeLayer.h"

NoticeLayer::NoticeLayer(HoldEnded holdEnded) : holdEnded_(std::move(holdEnded)) {}

NoticeLayer::~NoticeLayer() = default;

void NoticeLayer::setParentNode(engine::Node*) {}

void NoticeLayer::showBanner(GameConstant::NoticeType, int) {}
