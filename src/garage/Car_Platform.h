#pragma once
// One car's platform in the garage: a turntable that carries the car model
// (the first object of its subtree tagged "Car"). The platform slides as a
// whole when the showcase steps; while its car is on show (is_Selected) the
// car turns slowly once it has stood there for TimeToStartSpin seconds, and
// it stops where it is when the car leaves the showcase.
#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

class Garage_Canvas;

class Car_Platform : public platform::Component {
 public:
  platform::Ref<platform::SceneObject> Car;  // found when the platform is created
  platform::Ref<platform::SceneObject> Platform;  // nothing assigns or reads it
  int TimeToStartSpin = 2;       // seconds on show before the car starts to turn
  float spin_start_Counter = 0;  // seconds on show so far
  bool is_Selected = false;      // the car is on show
  bool spin_stopped = true;      // the car is not turning
  platform::Ref<Garage_Canvas> GarageCanvas;
  float Spin_Speed = 12.0f;      // degrees a second: one turn in half a minute

  static void fields(platform::FieldList<Car_Platform>& f) {
    f.add("Car", &Car_Platform::Car);
    f.add("Platform", &Car_Platform::Platform);
    f.add("TimeToStartSpin", &Car_Platform::TimeToStartSpin);
    f.add("spin_start_Counter", &Car_Platform::spin_start_Counter);
    f.add("is_Selected", &Car_Platform::is_Selected);
    f.add("spin_stopped", &Car_Platform::spin_stopped);
    f.add("GarageCanvas", &Car_Platform::GarageCanvas);
    f.add("Spin_Speed", &Car_Platform::Spin_Speed);
  }

  void on_create() override;
  void on_frame() override;
};
