/*
 * Calls exported functions with generated arguments and checks that inputs stay unchanged, control
 * words are kept and reported sizes are plausible. call() first runs a door's size query, if it
 * has one, and the sizes it reports decide how much memory the door is given. An init leaves its
 * record and scalars in the Caller, and later calls use that record with a copy of those scalars.
 * make() does each call through a Frame that owns the blocks for that call alone.
 */
#include "library/caller.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <deque>
#include <numeric>

namespace qels::test {
namespace {

// Used for record and buffer sizes when no query has reported any, so that a door whose query
// refused can still be called.
constexpr Number kSizeAfterRefusal = 4096;
constexpr Number kCostOfBlock = 4096;  // limits the number of channels, however short
constexpr std::size_t kChosenParts = 307;

// The families whose destination and outgoing delay line may be the source and the incoming one.
constexpr const char* kInPlace = "FFT*|DFT*_32*|DFT*_64*|DCT*|FIRSR*|FIRMR*|Conj*|FilterMedian*";

// Copying bytes demands no alignment and breaks no aliasing rule, whatever offset the address has.
template <class T>
void put(void* to, T value) {
  std::memcpy(to, &value, sizeof value);
}

template <class T>
T get(const void* from) {
  T value;
  std::memcpy(&value, from, sizeof value);
  return value;
}

Number loadPart(Element element, const void* from) {
  const int size = element.partSize;
  if (element.kind == Element::kFloat) return size == 4 ? get<Qel32f>(from) : get<Qel64f>(from);
  Qel64u bits = 0;
  // The bytes land at the low end of a zeroed word, as x86 is little-endian. A signed part is then
  // moved to the top and shifted back to spread its sign: 16-bit 0xFFFF becomes -1.
  std::memcpy(&bits, from, size);
  if (element.kind == Element::kUnsigned) return bits;
  return static_cast<Qel64s>(bits << (64 - 8 * size)) >> (64 - 8 * size);
}

// The element type that a name speaks of; of two, the one that is not single precision.
QelDataKind kindOf(std::string_view name) {
  // The first entry of this table found anywhere in the name wins, so 64fc must come before 64f. A
  // name with both 32f and 16s gives 16s, and one with 32f alone falls through to the default.
  constexpr std::pair<const char*, QelDataKind> kKinds[] = {
      {"64fc", qelKind64fc}, {"64f", qelKind64f}, {"64s", qelKind64s}, {"64u", qelKind64u},
      {"32fc", qelKind32fc}, {"32s", qelKind32s}, {"32u", qelKind32u}, {"16s", qelKind16s},
      {"16u", qelKind16u},   {"8u", qelKind8u}};
  for (const auto& [token, kind] : kKinds) {
    if (name.find(token) != name.npos) return kind;
  }
  return qelKind32f;
}

// Evenly spaced tap positions, the last of which is `order`.
Qel8u* storePositions(Number count, Number order, Qel8u* to) {
  // Four taps up to order 10 have spacing 2 and lie at 4, 6, 8 and 10. When the taps outnumber the
  // positions, the spacing stays 1 and the first ones are held at -1. The end address is returned
  // so that a second list can follow.
  const Number spacing = std::max<Number>(1, std::floor(order / count));
  for (Number left = count - 1; left >= 0; --left, to += sizeof(Qel32s)) {
    put(to, static_cast<Qel32s>(std::max<Number>(-1, order - left * spacing)));
  }
  return to;
}

Modes exchangeModes(Modes next) {
  Modes previous{controlBits()};
  // The old x87 word is stored before the new one is loaded. Passing the returned modes back in
  // restores both words.
  asm volatile("fnstcw %0\n\tfldcw %1" : "=m"(previous.x87) : "m"(next.x87));
  _mm_setcsr(next.sse);
  return previous;
}

// The status, and the whole SSE word that the call left.
std::pair<QelStatusCode, unsigned> invokeUnder(Modes modes, const Door& door,
                                               const Argument* arguments) {
  // The SSE word is read straight after the call, since the second exchange replaces it, flags
  // included. The test's own modes are back before any expectation runs.
  const Modes own = exchangeModes(modes);
  const QelStatusCode status = door.invoke(door.function, arguments);
  const unsigned word = _mm_getcsr();
  const Modes after = exchangeModes(own);
  // This one init may turn on both bits together; turning on one alone still fails.
  const unsigned maySet = door.name == "FFTInit_C_16fc" ? kFlushToZero | kDenormalsAreZero : 0;
  EXPECT_TRUE(after.sse == modes.sse || after.sse == (modes.sse | maySet))
      << door.name << " left the SSE word at " << std::hex << after.sse;
  EXPECT_EQ(after.x87, modes.x87) << door.name << " changed the x87 word";
  return {status, word};
}

// A record holds at least a byte for each tap or point: fewer mean that the size has wrapped.
void expectRoomForLengths(const Door& query, const Scalars& scalars, Number bytes) {
  for (const Parameter& parameter : query.parameters) {
    if (!parameter.isLength() && !matches("order*", parameter.name)) continue;
    const Number value = scalars.values.at(parameter.name);
    EXPECT_GE(bytes, matches("FFT*", query.name) ? std::exp2(value) : value) << query.name;
  }
}

// Two families go to work where their query refuses, in memory that the caller has sized otherwise:
// the DCT's Init up to twice the query's limit, and the correlations under an unknown scaling.
bool outreachesQuery(const Door& door, const Scalars& scalars, QelStatusCode refusal) {
  if (matches("*CorrNorm*", door.name)) return refusal == qelStatusBadMethod;
  if (!matches("DCT*", door.name)) return false;
  return scalars.values.at("len") > 0x1p24 && scalars.values.at("len") < 0x1p26;
}

}  // namespace

void storePart(Element element, Number value, Qel8u* to) {
  if (element.kind != Element::kFloat) {
    // Negative numbers go through the signed type and others through the unsigned one, because
    // converting a value out of range is undefined. The low bytes are then the part.
    const Qel64u bits = value < 0 ? static_cast<Qel64s>(value) : static_cast<Qel64u>(value);
    std::memcpy(to, &bits, element.partSize);
  } else if (element.partSize == 4) {
    put(to, static_cast<Qel32f>(value));
  } else {
    put(to, static_cast<Qel64f>(value));
  }
}

// The arguments of one call, and the blocks behind them.
class Caller::Frame {
 public:
  Frame(Caller& caller, const Door& door, const Scalars& scalars)
      : caller_(caller), choices_(caller.choices_), door_(door), scalars_(scalars) {}

  ~Frame() {
    // The snapshots are compared while the blocks still exist, as members are destroyed only after
    // this body.
    for (const auto& [data, before] : readOnly_) {
      EXPECT_TRUE(std::memcmp(data, before.data(), before.size()) == 0)
          << door_.name << " wrote to an input";
    }
  }

  // Whether the caller has the memory for this call.
  bool fits() const {
    return std::all_of(door_.parameters.begin(), door_.parameters.end(),
                       [this](const Parameter& p) { return bytes(p) <= caller_.maxBlock_; });
  }

  // What the call may have written, read through the arguments that it was given.
  std::vector<Outcome::Output> outputs(const std::vector<Argument>& arguments) const {
    std::vector<Outcome::Output> written;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
      const Parameter& parameter = door_.parameters[i];
      const auto* const data = get<const Qel8u*>(arguments[i].data());
      if (data == nullptr || parameter.readOnly) continue;
      const std::size_t size = parameter.element.size();
      switch (parameter.role) {
        case Role::kArray: {
          // The argument points at the array's origin, so this distance leads back to the first
          // byte of the block.
          const Qel64s origin = std::llround(extentOf(door_, parameter, scalars_).origin * size);
          written.push_back(
              {&parameter, data - origin, static_cast<std::size_t>(bytes(parameter))});
          break;
        }
        case Role::kChannels:
          for (std::size_t channel = 0; channel < channels(); ++channel) {
            written.push_back(
                {&parameter, get<const Qel8u*>(data + channel * sizeof(void*)),
                 static_cast<std::size_t>(std::fmax(0, scalars_.values.at("len")) * size)});
          }
          break;
        case Role::kScalarAddress:
        case Role::kReport:
          written.push_back({&parameter, data, size});
          break;
        default:
          break;
      }
    }
    return written;
  }

  Argument argument(const Parameter& parameter, bool mayWithhold) {
    Argument argument{};
    if (parameter.role == Role::kScalar) {
      const Element element = parameter.element;
      storePart(element, scalars_.values.at(parameter.name), argument.data());
      if (element.parts == 2) {
        // scalars_ holds one number for each name, so the second part of a complex scalar is
        // chosen afresh and not kept.
        storePart(element, choices_.scalar(door_, parameter), &argument[element.partSize]);
      }
    } else if (!mayWithhold || !choices_.passesNull(parameter)) {
      put(argument.data(), pointer(parameter));
    }
    return argument;
  }

 private:
  Number channels() const { return std::max<Number>(0, scalars_.values.at("nChannels")); }

  Number bytes(const Parameter& parameter) const {
    const int size = parameter.element.size();
    switch (parameter.role) {
      case Role::kArray:
        return std::fmax(0, std::round(extentOf(door_, parameter, scalars_).len * size));
      case Role::kChannels:
        return channels() * (kCostOfBlock + std::fmax(0, scalars_.values.at("len")) * size);
      case Role::kRecordMemory:
      case Role::kInitBuffer:
      case Role::kWorkBuffer:
        return caller_.reported(parameter.role);
      default:
        return 0;
    }
  }

  void* pointer(const Parameter& parameter) {
    switch (parameter.role) {
      case Role::kArray:
        return array(parameter);
      case Role::kChannels:
      case Role::kChannelRecords:
        return channelList(parameter);
      case Role::kScalarAddress: {
        Qel8u* const value = block(parameter.element.size());
        storePart(parameter.element, scalars_.values.at(parameter.name), value);
        return value;
      }
      case Role::kReport:
        return unwritten(block(parameter.element.size()));
      case Role::kRecordMemory: {
        // The record has to outlive this frame, so its memory belongs to the Caller. Emplacing
        // destroys the block of an earlier record.
        const GuardedBytes& memory =
            caller_.recordMemory_.emplace(bytes(parameter), choices_.offset());
        memory.leaveUnwritten();
        return memory.data();
      }
      case Role::kRecordAddress:
        return block(sizeof(void*));
      case Role::kRecord:
        if (parameter.readOnly) watch(caller_.recordMemory_->data(), caller_.recordMemory_->size());
        return caller_.record_;
      case Role::kAllocation:
        return qelsMalloc_8u(1);
      default:
        return unwritten(block(bytes(parameter)));
    }
  }

  Qel8u* block(std::size_t size) {
    // A deque does not move its elements when it grows at the end, so blocks handed out earlier
    // stay where they are.
    return static_cast<Qel8u*>(blocks_.emplace_back(size, choices_.offset()).data());
  }

  // The block just made, which the call is to write before it reads.
  Qel8u* unwritten(Qel8u* data) {
    // This marks the last block made, so no other may be made between block() and this call.
    blocks_.back().leaveUnwritten();
    return data;
  }

  void watch(const void* data, std::size_t size) {
    const auto* first = static_cast<const Qel8u*>(data);
    if (size != 0) readOnly_.emplace_back(first, std::vector<Qel8u>(first, first + size));
  }

  // The output that is to share the block of this input, if any.
  const Parameter* outputOver(const Parameter& input) {
    const std::string_view name = input.name == "pSrc"      ? "pDst"
                                  : input.name == "pDlySrc" ? "pDlyDst"
                                                            : "";
    for (const Parameter& output : door_.parameters) {
      // worksInPlace is asked last, so this choice is drawn only where the name and the family
      // allow sharing.
      if (output.name == name && matches(kInPlace, door_.name) && choices_.worksInPlace()) {
        return &output;
      }
    }
    return nullptr;
  }

  void* array(const Parameter& parameter) {
    // The entry is set while the input is built, so an input must precede its output in the
    // parameter list for the two to share a block.
    if (shared_.contains(&parameter)) return shared_[&parameter];
    const Element element = parameter.element;
    const Extent extent = extentOf(door_, parameter, scalars_);
    const Parameter* output = outputOver(parameter);
    const std::size_t own = std::fmax(0, std::round(extent.len * element.size()));
    // A shared block must hold the larger of the two arrays.
    const std::size_t size = std::max<Number>(own, output != nullptr ? bytes(*output) : 0);

    Qel8u* const data = block(size);
    fill(element, data, size);
    if (isDestination(parameter) && output == nullptr) unwritten(data);
    if (parameter.name == "pNZTapPos" && size != 0) storeTapPositions(data);
    // A shared input is not watched, since the call may write over it. The snapshot of any other
    // input comes after the tap positions are stored, or they would look like a change.
    if (output != nullptr) {
      shared_[output] = data;
    } else if (parameter.readOnly) {
      watch(data, size);
    }
    const Qel64s origin = size != 0 ? std::llround(extent.origin * element.size()) : 0;
    // The origin may lie outside the block, where pointer arithmetic is undefined, so the sum is
    // made on integers.
    return reinterpret_cast<void*>(reinterpret_cast<std::uintptr_t>(data) + origin);
  }

  // Top-K reads the list that it is given as well as writing it.
  bool isDestination(const Parameter& array) const {
    return !array.readOnly && matches("pDst*", array.name) && !matches("TopK*", door_.name);
  }

  // A long array repeats its beginning, which is far quicker than choosing every sample.
  void fill(Element element, Qel8u* data, std::size_t size) {
    const std::size_t period = std::min<std::size_t>(size, kChosenParts * element.partSize);
    choices_.fill(element, data, period / element.partSize);
    // The filled part doubles with each copy, so source and target do not overlap. For 5000 bytes
    // of 4-byte parts it grows from 1228 to 2456 and 4912, and the last copy is cut to 88.
    for (std::size_t done = period; done < size; done *= 2) {
      std::memcpy(data + done, data, std::min(done, size - done));
    }
  }

  void storeTapPositions(Qel8u* to) const {
    const auto& v = scalars_.values;
    // A door with a single order gets one list. Otherwise two lists follow one another, and
    // neither is stored if either count is negative.
    if (v.contains("order")) {
      storePositions(v.at("nzTapsLen"), v.at("order"), to);
    } else if (v.at("nzTapsLen1") >= 0 && v.at("nzTapsLen2") >= 0) {
      to = storePositions(v.at("nzTapsLen1"), v.at("order1"), to);
      storePositions(v.at("nzTapsLen2"), v.at("order2"), to);
    }
  }

  // The channels are filtered one after the other, so one record can serve them all.
  void* channelList(const Parameter& parameter) {
    const std::size_t count = channels();
    Qel8u* const list = block(count * sizeof(void*));
    for (std::size_t i = 0; i < count; ++i) {
      put(list + i * sizeof(void*),
          parameter.role == Role::kChannels ? array(parameter) : caller_.record_);
    }
    return list;
  }

  Caller& caller_;
  Choices& choices_;
  const Door& door_;
  const Scalars& scalars_;
  std::deque<GuardedBytes> blocks_;
  std::map<const Parameter*, void*> shared_;
  std::vector<std::pair<const Qel8u*, std::vector<Qel8u>>> readOnly_;
};

Number Caller::reported(Role block) const {
  // The order of the reports gives them their meaning: record first, init buffer second, work
  // buffer last. An init buffer thus needs at least two reports, while a lone one serves as both
  // record and work size.
  if (sizes_.empty()) return kSizeAfterRefusal;
  return block == Role::kRecordMemory ? sizes_.front()
         : block == Role::kInitBuffer ? sizes_[1]
                                      : sizes_.back();
}

std::optional<QelStatusCode> Caller::call(const Door& door) {
  if (door.query != nullptr) {
    for (const Parameter& parameter : door.query->parameters) {
      // The query is given the element type that the door's name implies, so that its sizes are
      // for the same type.
      if (parameter.type == "QelDataKind") kept_.values[parameter.name] = kindOf(door.name);
    }
    const QelStatusCode status = make(*door.query, kept_, /*isPrelude=*/true).value();
    // After any other refusal the door is called all the same, with the sizes held so far.
    if (status < 0 && outreachesQuery(door, kept_, status)) return std::nullopt;
  }
  if (!door.isInit()) {
    // What this call chooses goes into a copy, so the scalars that belong to the record stay as
    // they were.
    Scalars scalars = kept_;
    return make(door, scalars);
  }
  kept_.init = door.name;
  return make(door, kept_);
}

void Caller::chooseScalars(const Door& door, Scalars& scalars) {
  for (const Parameter& parameter : door.parameters) {
    if (!parameter.hasValue() || scalars.values.contains(parameter.name)) continue;
    Argument narrowed;
    storePart(parameter.element, choices_.scalar(door, parameter), narrowed.data());
    // The value is read back from its stored form, so 0.1 in single precision is kept as about
    // 0.100000001, which is what the function receives, and block sizes follow from that.
    scalars.values[parameter.name] = loadPart(parameter.element, narrowed.data());
  }
}

std::optional<QelStatusCode> Caller::make(const Door& door, Scalars& scalars, bool isPrelude) {
  chooseScalars(door, scalars);
  Frame frame(*this, door, scalars);
  if (!frame.fits()) return std::nullopt;
  std::vector<Argument> arguments;
  for (const Parameter& parameter : door.parameters) {
    arguments.push_back(frame.argument(parameter, !isPrelude));
  }

  const auto [status, word] = invokeUnder(choices_.modes(), door, arguments.data());
  // The outputs point into memory that the frame may own, so they must be observed before this
  // function returns.
  choices_.observe(door, scalars, {status, word, frame.outputs(arguments)});
  // A negative status is a refusal, after which no report or record is read. Others go on as
  // successes.
  if (status < 0) return status;

  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const Parameter& parameter = door.parameters[i];
    void* const pointer = get<void*>(arguments[i].data());
    if (parameter.role == Role::kReport) {
      sizes_.push_back(loadPart(parameter.element, pointer));
      EXPECT_GE(sizes_.back(), 0) << door.name << ", " << parameter.name;
    } else if (parameter.role == Role::kRecordAddress) {
      record_ = get<void*>(pointer);
    } else if (parameter.role == Role::kRecordMemory && record_ == nullptr) {
      // The memory is taken as the record only while no address is held, so one that the function
      // hands out prevails.
      record_ = pointer;
    }
  }
  if (door.isQuery() && !matches("*BufferSize*", door.name)) {
    expectRoomForLengths(door, scalars, std::accumulate(sizes_.begin(), sizes_.end(), Number{0}));
  }
  return status;
}

}  // namespace qels::test
