/*
 * Registers a creator under a class name, checks that the factory builds the right type from it,
 * and that an unknown name yields null.
 */
#include "engine/core/ObjectFactory.h"
#include "engine/core/Widget.h"

#include <gtest/gtest.h>

TEST(ObjectFactory, CreatesRegisteredClassesByName) {
    auto& factory = engine::ObjectFactory::getInstance();
    factory.registerType("TestWidget", [] { return engine::Widget::create(); });
    engine::RefPtr<engine::Ref> made(factory.createObject("TestWidget"));
    EXPECT_NE(dynamic_cast<engine::Widget*>(made.get()), nullptr);
    EXPECT_EQ(factory.createObject("Unknown"), nullptr);
}
