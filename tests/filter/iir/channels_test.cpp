/*
 * Checks the functions that filter several channels in one call against the same filters run one
 * at a time. Channels prepares three filters with their arrays and computes the expected outputs
 * with separate filters, since a run advances the state it is given. Its run() passes the pointer
 * lists to the library, and expectFiltered() then checks that the leading channels were filtered
 * and the destinations of the rest left alone. A test may replace pointers between construction
 * and run().
 */
#include "filter/iir/filters.hpp"

namespace qels::test {
namespace {

constexpr int kLen = 45;
// For integer data these divide by 4, leave alone and double; the float functions take no scale
// factors.
constexpr int kScaleFactors[] = {2, 0, -1};

// Three channels with filters of different lengths, and the arguments of one call.
struct Channels {
  Channels(const Types& of, std::array<Form, 3> forms) : types(of) {
    for (int c = 0; c < 3; ++c) {
      const Kind kind{types, forms[c]};
      const Signal x = types.data.noise(kLen, c);
      expected.push_back(Filter(kind, stableTaps(kind, c + 1)).run(x, kScaleFactors[c]));
      // Pointers are gathered while the vectors still grow, so Filter and Guarded must keep their
      // buffers' addresses when moved.
      states.push_back(filters.emplace_back(kind, stableTaps(kind, c + 1)).state());
      sources.push_back(arrays.emplace_back(types.data.encode(x), 1).data());
      destinations.push_back(arrays.emplace_back(kLen * types.data.bytes, 3).data());
    }
  }

  QelStatusCode run(bool inPlace, int len = kLen, int count = 3) const {
    const Guarded<void*> src(sources, 1);
    const Guarded<void*> dst(destinations, 3);
    const Guarded<QelsIIRState*> state(states, 5);
    if (!types.data.integer) {
      return inPlace ? qelsIIR_32f_IP(src.as<Qel32f*>(), len, count, state)
                     : qelsIIR_32f_P(src.as<Qel32f*>(), dst.as<Qel32f*>(), len, count, state);
    }
    const Guarded<int> factors({std::begin(kScaleFactors), std::end(kScaleFactors)}, 1);
    return inPlace ? qelsIIR64f_32s_IPSfs(src.as<Qel32s*>(), len, count, state, factors)
                   : qelsIIR64f_32s_PSfs(src.as<Qel32s*>(), dst.as<Qel32s*>(), len, count, state,
                                         factors);
  }

  void expectFiltered(int count, bool inPlace = false) const {
    for (int c = 0; c < 3; ++c) {
      // Sources and destinations alternate: channel 1 has its source at 2 and its destination at
      // 3. In place, the source array holds the result.
      const Guarded<Qel8u>& result = arrays[2 * c + !inPlace];
      if (c < count) {
        EXPECT_TRUE(equal(types.data.decode(result.values()), expected[c])) << "channel " << c;
      } else {
        EXPECT_TRUE(result.untouched()) << "channel " << c;
      }
    }
  }

  const Types& types;
  std::vector<Filter> filters;
  std::vector<Guarded<Qel8u>> arrays;  // a source and a destination for each
  std::vector<Signal> expected;
  std::vector<void*> sources, destinations;
  std::vector<QelsIIRState*> states;
};

TEST(IirChannels, AreFilteredAsTheyWouldBeAloneButFloatsOnlyByCascades) {
  for (const char* name : {"32f", "64f_32s"}) {
    for (const Form form : {kArbitrary, kBiQuad, kDF1}) {
      const bool accepted = form != kArbitrary || typesNamed(name).data.integer;
      for (const bool inPlace : {false, true}) {
        const Channels channels(typesNamed(name), {form, form, form});
        EXPECT_EQ(channels.run(inPlace), accepted ? qelStatusOk : qelStatusWrongRecord);
        channels.expectFiltered(accepted ? 3 : 0, accepted && inPlace);
      }
    }
  }
}

TEST(IirChannels, StopAtTheFirstBadOne) {
  for (const char* name : {"32f", "64f_32s"}) {
    const Types& types = typesNamed(name);
    const Channels mixed(types, {kBiQuad, kBiQuad, kDF1});
    // The length is checked before the count, as both are bad here.
    EXPECT_EQ(mixed.run(false, 0, 0), qelStatusBadLength);
    EXPECT_EQ(mixed.run(false, 1, 0),
              types.data.integer ? qelStatusBadScaledChannelCount : qelStatusBadChannelCount);
    EXPECT_EQ(mixed.run(false), qelStatusWrongRecord);
    // The first two channels are done before the third is refused. Their outputs match fresh
    // filters, so the two refused calls above did not advance the states.
    mixed.expectFiltered(2);

    for (const int c : {0, 1}) {
      for (int missing = 0; missing < 3; ++missing) {
        Channels channels(types, {kDF1, kDF1, kDF1});
        if (missing == 0) channels.states[c] = nullptr;
        if (missing == 1) channels.sources[c] = nullptr;
        if (missing == 2) channels.destinations[c] = nullptr;
        EXPECT_EQ(channels.run(false), qelStatusNullPointer);
        // Channels before the null pointer are filtered and channel c itself is not written,
        // whichever of its pointers is missing.
        channels.expectFiltered(c);
      }
    }
  }
  expectNullThenLength(qelsIIR_32f_P, 2);
  expectNullThenLength(qelsIIR_32f_IP, 1);
  expectNullThenLength(qelsIIR64f_32s_PSfs, 2);
  expectNullThenLength(qelsIIR64f_32s_IPSfs, 1);
}

}  // namespace
}  // namespace qels::test
