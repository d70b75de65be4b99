// The object, audio and animator actions: switching scene objects on and off, copying them,
// playing a sound once at a point and setting the character's animator parameters.

#include <algorithm>

#include "graph_ai/expressions/expression_support.h"
#include "graph_ai/node_class.h"
#include "graph_ai/state.h"
#include "platform/engine/animation/animator.h"
#include "platform/engine/game_object.h"
#include "platform/engine/io/audio.h"
#include "platform/engine/scene.h"
#include "platform/engine/transform.h"

namespace redoubt::ai::actions {
namespace {

using expressions::PositionLike;
// The cast gives the null a type, so the Value made here is an object value holding nothing; the
// clip field of PlayAudioAt does the same with its own pointer type.
Value NoObject() { return Value(static_cast<GameObject*>(nullptr)); }

// One body serves both actions: On is fixed at compile time and handed straight to SetActive. The
// result tells whether at least one object was switched, not whether all of them were.
template <bool On>
struct SetActivation : BaseAction {
  Value Object = NoObject();
  AIResult Update(State& state, int, ActionState&) override {
    const Value& v = state.Dereference(Object);
    // A single object is handled first and returns from inside this branch, so the code below sees
    // only other types. A null object takes the failure exit.
    if (v.Type == ValueType::Object) {
      GameObject* o = v.GetObject();
      if (!o) return AIResult::Failure();
      o->SetActive(On);
      return AIResult::Finish();
    }
    // Any type but an array fails here, and so does an array without a store, because the loop
    // below dereferences the store.
    if (v.Type != ValueType::Array || !v.Array) return AIResult::Failure();
    // The meaningful elements only: a reused store keeps objects of earlier results past the count.
    const ValueArray store = v.Array;
    // The loop indexes the store without a bounds check, so this count must not exceed the store's
    // size. With a count of 3 over a store of 5 elements, only indexes 0 to 2 are switched.
    const int count = expressions::MeaningfulCount(v);
    bool any = false;
    for (int i = 0; i < count; ++i) {
      // An element of another type is treated like a null object: it is skipped and does not end
      // the loop, so one bad entry cannot keep the later ones from being switched.
      GameObject* o = (*store)[i].Type == ValueType::Object ? (*store)[i].GetObject() : nullptr;
      // The comma keeps both steps under the one condition: the flag is set only together with a
      // real switch.
      if (o) o->SetActive(On), any = true;
    }
    // An array holding null, a live object and null finishes; one holding only nulls, or with a
    // count of 0, fails.
    return any ? AIResult::Finish() : AIResult::Failure();
  }
};
using Activate = SetActivation<true>;
using Deactivate = SetActivation<false>;

// AtPosition picks the form of Instantiate at compile time. Position is read only in the
// InstantiateAt form, which is why only that registration exposes it as a field.
template <bool AtPosition>
struct Copy : BaseAction {
  Value Object = NoObject();
  Value Position = Value(Vector3{});
  AIResult Update(State& state, int, ActionState&) override {
    // This must be checked before copying, as the placed form reads the rotation from the
    // original's transform.
    GameObject* original = state.Dereference(Object).GetObject();
    if (!original) return AIResult::Failure();
    GameObject* copy = AtPosition ? Instantiate(original, state.GetPosition(Position), original->transform()->rotation())
                                  : Instantiate(original);
    if (!copy) return AIResult::Failure();
    // The copy leaves as the first and only result parameter, matching the single SuccessParameter
    // both registrations declare. Change the two together.
    return AIResult::Finish({Value(copy)});
  }
};
using CopyObject = Copy<false>;
using InstantiateAt = Copy<true>;

// The sound outlives the action: Update builds a temporary object, starts the clip and finishes at
// once, leaving the delayed Destroy to clear up.
struct PlayAudioAt : BaseAction {
  Value Clip = Value(static_cast<const AudioClip*>(nullptr));
  Value Position = Value(Vector3{});
  Value Volume{1.0f};
  AIResult Update(State& state, int, ActionState&) override {
    const AudioClip* clip = state.Dereference(Clip).GetSound();
    // Without a clip there is nothing to play, yet the action finishes normally, since its
    // registration declares no failure exit. Leaving here also keeps the code below from reading
    // the length of a null clip.
    if (!clip) return AIResult::Finish();
    const Vector3 at = state.GetPosition(Position);
    const float volume = state.Dereference(Volume).Float();
    // A source of its own at the point, gone once the clip has played.
    GameObject* player = GameObject::Create("One shot audio");
    player->transform()->SetPosition(at);
    AudioSource* source = player->AddComponent<AudioSource>();
    // Playback comes from the explicit PlayOneShot call below, so the source must not start
    // anything by itself.
    source->playOnAwake = false;
    // A full spatial blend makes the sound come from the object's position; at 0 it would be heard
    // equally from everywhere and Position would have no effect.
    source->spatialBlend = Fraction(1);
    source->PlayOneShot(clip, volume);
    // The delay runs from now, so a clip of 2 seconds has its object destroyed after 2.1.
    // Destroying it without the delay would cut the sound off, as the source goes with its object.
    redoubt::Object::Destroy(player, clip->length + 0.1f);
    return AIResult::Finish();
  }
};

// A character without an animator is no error: the trigger is skipped and the action still
// finishes.
struct SetAnimatorTrigger : BaseAction {
  Value Name{std::string()};
  AIResult Update(State& state, int, ActionState&) override {
    if (Animator* animator = state.animator()) animator->SetTrigger(state.Dereference(Name).Text);
    return AIResult::Finish();
  }
};

// The member called Value hides the type of that name inside this struct, so the type has to be
// written ai::Value here.
struct SetAnimatorValue : BaseAction {
  ai::Value Name{std::string()};
  ai::Value Value{0.0f};
  AIResult Update(State& state, int, ActionState&) override {
    Animator* animator = state.animator();
    if (!animator) return AIResult::Finish();
    // The name is held as a copy of its own, so it does not depend on what the second Dereference
    // below does.
    const std::string name = state.Dereference(Name).Text;
    const ai::Value& v = state.Dereference(Value);
    // The type found after dereferencing picks the setter, so a field bound to a variable follows
    // that variable's current content. Any other type sets nothing, and the action still finishes.
    if (v.Type == ValueType::Boolean) animator->SetBool(name, v.Bool());
    else if (v.Type == ValueType::Float) animator->SetFloat(name, v.Float());
    return AIResult::Finish();
  }
};

const NodeClassRegistration kActivate =
    RegisterNodeClass<Activate>("Activate")
        .Folder("Object")
        .Description("Switches the object on, or every existing object of an array.")
        .Success("Done")
        .Failure("Null")
        .Immediate()
        .Field("Object", &Activate::Object, FieldOptions().Accept(ValueType::Object, true));
const NodeClassRegistration kDeactivate =
    RegisterNodeClass<Deactivate>("Deactivate")
        .Folder("Object")
        .Description("Switches the object off, or every existing object of an array.")
        .Success("Done")
        .Failure("Null")
        .Immediate()
        .Field("Object", &Deactivate::Object, FieldOptions().Accept(ValueType::Object, true));
const NodeClassRegistration kInstantiate =
    RegisterNodeClass<CopyObject>("Instantiate")
        .Folder("Object")
        .Description("Makes a copy of the object at its place.")
        .Success("Done")
        .SuccessParameter("Object", ValueType::Object)
        .Failure("Null")
        .Immediate()
        .Field("Object", &CopyObject::Object, FieldOptions().Accept(ValueType::Object));
const NodeClassRegistration kInstantiateAt =
    RegisterNodeClass<InstantiateAt>("InstantiateAt")
        .Folder("Object")
        .Description("Makes a copy of the object at Position, turned as the object is.")
        .Success("Done")
        .SuccessParameter("Object", ValueType::Object)
        .Failure("Null")
        .Immediate()
        .Field("Object", &InstantiateAt::Object, FieldOptions().Accept(ValueType::Object))
        .Field("Position", &InstantiateAt::Position, PositionLike());
const NodeClassRegistration kPlayAudioAt =
    RegisterNodeClass<PlayAudioAt>("PlayAudioAt")
        .Folder("Audio")
        .Description("Plays Clip once at Position with Volume.")
        .Success("Done")
        .Immediate()
        .Field("Clip", &PlayAudioAt::Clip, FieldOptions().Accept(ValueType::Sound))
        .Field("Position", &PlayAudioAt::Position, PositionLike())
        .Field("Volume", &PlayAudioAt::Volume, FieldOptions().Accept(ValueType::Float));
const NodeClassRegistration kSetAnimatorTrigger =
    RegisterNodeClass<SetAnimatorTrigger>("SetAnimatorTrigger")
        .Folder("Animator")
        .Description("Sets the character's animator trigger Name.")
        .Success("Done")
        .Immediate()
        .Field("Name", &SetAnimatorTrigger::Name, FieldOptions().Accept(ValueType::Text));
// Value accepts just the two types Update has a setter for; a further type needs a branch there as
// well.
const NodeClassRegistration kSetAnimatorValue =
    RegisterNodeClass<SetAnimatorValue>("SetAnimatorValue")
        .Folder("Animator")
        .Description("Sets the character's animator bool (a Boolean Value) or float (a Float Value) parameter Name.")
        .Success("Done")
        .Immediate()
        .Field("Name", &SetAnimatorValue::Name, FieldOptions().Accept(ValueType::Text))
        .Field("Value", &SetAnimatorValue::Value, FieldOptions().Accept(ValueType::Float).Accept(ValueType::Boolean));

}  // namespace
}  // namespace redoubt::ai::actions
