#pragma once
// Tuple<A, B>: a plain pair of values (the game uses it for pairs of vectors).

template <class A, class B>
struct Tuple {
  A First{};
  B Second{};

  Tuple() = default;
  Tuple(const A& first, const B& second) : First(first), Second(second) {}
};
