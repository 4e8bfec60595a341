#pragma once

// Every action in one include, for code that builds sequences. The actions are grouped by family:
//   Action.h           the kinds of action: Action, FiniteTimeAction, ActionInterval, ActionInstant
//   InstantActions.h   CallFunc, CallFuncN, Show, Hide, Place, RemoveSelf
//   IntervalActions.h  DelayTime, MoveTo/By, ScaleTo/By, RotateTo/By, FadeTo/In/Out, TintTo
//   EaseActions.h      ActionEase, EaseIn, EaseOut, EaseInOut, EaseBackIn, EaseBackOut
//   CompoundActions.h  Sequence, Spawn, Repeat, RepeatForever
//   Animate.h          frame animation of a sprite
//   ActionManager.h    runs the actions of every node
#include "engine/actions/Action.h"
#include "engine/actions/ActionManager.h"
#include "engine/actions/Animate.h"
#include "engine/actions/CompoundActions.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
