// 2D physics: rigid bodies, colliders, triggers, collisions, joints, layers and queries, on Box2D.
//
//   auto* ball = scene.create("ball");
//   ball->addComponent<CircleCollider>()->setRadius(0.3f);
//   ball->addComponent<Rigidbody>();                 // dynamic, gravity 1, mass 1
//   auto* hole = scene.create("hole");
//   hole->addComponent<BoxCollider>()->setTrigger(true);
//   // components on `hole` get onTriggerEnter(ball's collider) after the step it arrives in
//
// One coordinate space for everything: world units are metres (kMetresPerUnit), interface
// elements carry their canvas scale in their transform. Events and query results come in
// collider creation order. See the headers below for units and traps.
#pragma once

#include "engine/physics/collider.h"
#include "engine/physics/joints.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/system.h"
#include "engine/physics/types.h"
