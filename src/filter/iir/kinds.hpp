// The kinds of IIR record: a form of filter, a state type and a data type.
#pragma once

#include <concepts>

#include "qels/iir.h"
#include "support/layout.hpp"

namespace qels::iir {

enum class Form {
  kNone,       // the record belongs to other types, or to another family
  kArbitrary,  // one section of any order, in transposed direct form II
  kBiQuad,     // a cascade of such sections of order 2
  kBiQuadDF1,  // a cascade that remembers each section's last inputs and outputs
};

// The two direct forms I, by the type of their state: they have records of their own.
template <class T, Form form>
inline constexpr bool kIsSingleDF1 = (form == Form::kBiQuadDF1) && std::same_as<T, Qel32f>;

template <class T, Form form>
inline constexpr bool kIsDoubleDF1 = (form == Form::kBiQuadDF1) && std::same_as<T, Qel64f>;

// "II" and two digits, most significant byte first.
enum : QelRecordId {
  qelRecIIR_32f = 0x49493031,
  qelRecIIR_BiQuad_32f = 0x49493032,
  qelRecIIR_32fc = 0x49493033,
  qelRecIIR_BiQuad_32fc = 0x49493034,
  qelRecIIR32f_16s = 0x49493035,
  qelRecIIR32f_BiQuad_16s = 0x49493036,
  qelRecIIR32fc_16sc = 0x49493037,
  qelRecIIR32fc_BiQuad_16sc = 0x49493038,
  qelRecIIR_64f = 0x49493133,
  qelRecIIR_BiQuad_64f = 0x49493134,
  qelRecIIR_64fc = 0x49493135,
  qelRecIIR_BiQuad_64fc = 0x49493136,
  qelRecIIR64f_32f = 0x49493137,
  qelRecIIR64f_BiQuad_32f = 0x49493138,
  qelRecIIR64fc_32fc = 0x49493139,
  qelRecIIR64fc_BiQuad_32fc = 0x49493230,
  qelRecIIR64f_32s = 0x49493231,
  qelRecIIR64f_BiQuad_32s = 0x49493232,
  qelRecIIR64fc_32sc = 0x49493233,
  qelRecIIR64fc_BiQuad_32sc = 0x49493234,
  qelRecIIR64f_16s = 0x49493235,
  qelRecIIR64f_BiQuad_16s = 0x49493236,
  qelRecIIR64fc_16sc = 0x49493237,
  qelRecIIR64fc_BiQuad_16sc = 0x49493238,
  qelRecIIR_BiQuad_DF1_32f = 0x49493239,
  qelRecIIR64f_BiQuad_DF1_32s = 0x49493330,
};

struct Ids {
  static constexpr QelRecordId kNoSuchKind = 0;

  QelRecordId arbitrary, biQuad, biQuadDF1 = kNoSuchKind;

  constexpr QelRecordId of(Form form) const {
    return form == Form::kArbitrary ? arbitrary : form == Form::kBiQuad ? biQuad : biQuadDF1;
  }
};

template <class T, class D>
inline constexpr Ids kIds{};
template <>
inline constexpr Ids kIds<Qel32f, Qel32f>{qelRecIIR_32f, qelRecIIR_BiQuad_32f,
                                          qelRecIIR_BiQuad_DF1_32f};
template <>
inline constexpr Ids kIds<Qel32fc, Qel32fc>{qelRecIIR_32fc, qelRecIIR_BiQuad_32fc};
template <>
inline constexpr Ids kIds<Qel64f, Qel64f>{qelRecIIR_64f, qelRecIIR_BiQuad_64f};
template <>
inline constexpr Ids kIds<Qel64fc, Qel64fc>{qelRecIIR_64fc, qelRecIIR_BiQuad_64fc};
template <>
inline constexpr Ids kIds<Qel32f, Qel16s>{qelRecIIR32f_16s, qelRecIIR32f_BiQuad_16s};
template <>
inline constexpr Ids kIds<Qel32fc, Qel16sc>{qelRecIIR32fc_16sc, qelRecIIR32fc_BiQuad_16sc};
template <>
inline constexpr Ids kIds<Qel64f, Qel32f>{qelRecIIR64f_32f, qelRecIIR64f_BiQuad_32f};
template <>
inline constexpr Ids kIds<Qel64f, Qel32s>{qelRecIIR64f_32s, qelRecIIR64f_BiQuad_32s,
                                          qelRecIIR64f_BiQuad_DF1_32s};
template <>
inline constexpr Ids kIds<Qel64f, Qel16s>{qelRecIIR64f_16s, qelRecIIR64f_BiQuad_16s};
template <>
inline constexpr Ids kIds<Qel64fc, Qel32fc>{qelRecIIR64fc_32fc, qelRecIIR64fc_BiQuad_32fc};
template <>
inline constexpr Ids kIds<Qel64fc, Qel32sc>{qelRecIIR64fc_32sc, qelRecIIR64fc_BiQuad_32sc};
template <>
inline constexpr Ids kIds<Qel64fc, Qel16sc>{qelRecIIR64fc_16sc, qelRecIIR64fc_BiQuad_16sc};

template <class T, class D>
inline constexpr bool kHasDF1 = kIds<T, D>.biQuadDF1 != Ids::kNoSuchKind;

template <class T, class D>
Form formOf(const QelsIIRState* state) {
  const auto id = loadAs<QelRecordId>(state);
  if (id == kIds<T, D>.arbitrary) return Form::kArbitrary;
  if (id == kIds<T, D>.biQuad) return Form::kBiQuad;
  if (kHasDF1<T, D> && id == kIds<T, D>.biQuadDF1) return Form::kBiQuadDF1;
  return Form::kNone;
}

}  // namespace qels::iir
