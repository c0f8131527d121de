/*
 * Pins down the sizes that the plans report and the order in which GetSize, Init and the
 * transforms check their arguments. Nearly every call here is wrong in several ways at once, and
 * the status it returns shows which check ran first. The adapters onOneArray and onTwoArrays give
 * all transforms one signature, so that the same checks run for interleaved, split and real plans.
 * Guarded buffers then show that refused calls wrote nothing.
 */
#include "plans.hpp"

namespace qels::test {
namespace {

constexpr auto kBadFlag = static_cast<QelScaleFlag>(3);
// No check refuses this hint: GetSize still succeeds with it once the other arguments are good.
constexpr auto kHint = static_cast<QelAccuracyHint>(77);

template <class Plan>
void expectSizes(std::initializer_list<std::pair<int, Sizes>> table) {
  // Each triple holds the bytes of the plan, of the initialisation buffer and of the work buffer,
  // in that order.
  for (const auto& [order, sizes] : table) EXPECT_EQ(sizesOf<Plan>(order), sizes) << order;
}

TEST(FftSizes, AreThoseThatOtherFamiliesBuildOn) {
  // In cache, the work buffer holds all points and 64 bytes more: order 10 takes 1024 * 8 + 64 =
  // 8256. From order 17 on it no longer follows the length that way.
  expectSizes<QelsFFTPlan_C_32fc>({{0, {208, 0, 0}},
                                   {5, {208, 0, 0}},
                                   {6, {960, 0, 576}},
                                   {10, {9600, 0, 8256}},
                                   {11, {18816, 2176, 16448}},
                                   {16, {590208, 65664, 524352}},
                                   {17, {721280, 131200, 65600}},
                                   {20, {4724096, 1048704, 524352}},
                                   {28, {1078727040, 268435584, 524352}}});
  expectSizes<QelsFFTPlan_C_64fc>({{6, {1472, 0, 1088}},
                                   {14, {278912, 32896, 262208}},
                                   {15, {328064, 65664, 32832}},
                                   {27, {1078202752, 268435584, 262208}}});
  // A real transform works on half as many complex points, so orders 7 and 18 need the work bytes
  // of complex orders 6 and 17, 576 and 65600.
  expectSizes<QelsFFTPlan_R_32f>({{4, {208, 0, 0}},
                                  {5, {384, 0, 0}},
                                  {6, {512, 0, 0}},
                                  {7, {1472, 0, 576}},
                                  {18, {1769856, 262272, 65600}},
                                  {19, {1460608, 524416, 131136}},
                                  {29, {1080840576, 536871040, 524352}}});
  expectSizes<QelsFFTPlan_R_64f>({{5, {208, 0, 0}},
                                  {6, {768, 0, 0}},
                                  {7, {2496, 0, 1088}},
                                  {18, {1331584, 524416, 131136}},
                                  {28, {1082413440, 536871040, 262208}}});
  for (int order = 0; order <= 27; ++order) {
    EXPECT_EQ(sizesOf<QelsFFTPlan_C_32f>(order), sizesOf<QelsFFTPlan_C_32fc>(order));
    EXPECT_EQ(sizesOf<QelsFFTPlan_C_64f>(order), sizesOf<QelsFFTPlan_C_64fc>(order));
  }
}

// One call of a forward transform, with every array at `data`.
template <class Plan>
using Call = QelStatusCode (*)(void* data, const Plan* plan, Qel8u* work);

template <class Plan, class T, QelStatusCode (*transform)(T*, const Plan*, Qel8u*)>
QelStatusCode onOneArray(void* data, const Plan* plan, Qel8u* work) {
  return transform(static_cast<T*>(data), plan, work);
}

template <class Plan, class T, QelStatusCode (*transform)(T*, T*, const Plan*, Qel8u*)>
QelStatusCode onTwoArrays(void* data, const Plan* plan, Qel8u* work) {
  // The first array is never null, so a null `data` alone decides the pointer check. It has room
  // for the 2048 points of order 11, the longest plan used with it.
  static T imaginary[2048];
  return transform(imaginary, static_cast<T*>(data), plan, work);
}

template <class Plan>
void expectSizeChecks(int highest) {
  const auto getSize = Kind<Plan>::getSize;
  const Guarded<int> out(3, 1);
  int* const p = out;
  // These orders are refused before any pointer is looked at. Every order from 0 to 30 goes on to
  // the later checks.
  for (const int order : {-1, 31, INT32_MIN}) {
    EXPECT_EQ(getSize(order, kBadFlag, kHint, nullptr, nullptr, nullptr), qelStatusBadOrder);
  }
  // Order 30 lies above every plan's limit and the flag is bad too, yet the null pointer is
  // reported first. The flag comes next, and the plan's own limit last.
  EXPECT_EQ(getSize(30, kBadFlag, kHint, nullptr, p, p), qelStatusNullPointer);
  EXPECT_EQ(getSize(30, kBadFlag, kHint, p, nullptr, p), qelStatusNullPointer);
  EXPECT_EQ(getSize(30, kBadFlag, kHint, p, p, nullptr), qelStatusNullPointer);
  EXPECT_EQ(getSize(30, kBadFlag, kHint, p, p + 1, p + 2), qelStatusBadScaleFlag);
  EXPECT_EQ(getSize(highest + 1, qelScaleFwd, kHint, p, p + 1, p + 2), qelStatusBadOrder);
  EXPECT_TRUE(out.untouched());
  // This call does write the sizes, so it has to follow the check that the buffer is untouched.
  EXPECT_EQ(getSize(highest, qelScaleFwd, kHint, p, p + 1, p + 2), qelStatusOk);
}

template <class Plan>
void expectInitChecks(int highest, Call<Plan> call) {
  const auto init = Kind<Plan>::init;
  Plan* plan = nullptr;
  const Planned<Plan> fft(11);
  // The plan is not at the start of the block, so callers must use the pointer that Init returns
  // and not the block's address.
  EXPECT_EQ(reinterpret_cast<const Qel8u*>(fft.plan()), fft.block() + 63);
  EXPECT_EQ(init(nullptr, -1, kBadFlag, kHint, nullptr, nullptr), qelStatusNullPointer);
  EXPECT_EQ(init(&plan, -1, kBadFlag, kHint, nullptr, nullptr), qelStatusBadOrder);
  // Unlike GetSize, Init applies the plan's own limit before it looks at the flag.
  EXPECT_EQ(init(&plan, highest + 1, kBadFlag, kHint, nullptr, nullptr), qelStatusBadOrder);
  EXPECT_EQ(init(&plan, highest, kBadFlag, kHint, nullptr, nullptr), qelStatusNullPointer);

  // A failure past these checks must not leave the old plan looking valid.
  const Guarded<Qel64fc> data(2048);
  EXPECT_EQ(init(&plan, 11, qelScaleNone, kHint, fft.block(), nullptr), qelStatusNullPointer);
  EXPECT_EQ(call(data, fft.plan(), fft.work()), qelStatusWrongRecord);
  const Planned<Plan> other(3);
  // A bad flag is found after the block's pointer but before the initialisation buffer's. By then
  // the old record is already invalid, while the half-precision Init keeps its plan in this case.
  // The block was sized for order 3, so the refusal must also come before a plan of order 11 is
  // written.
  EXPECT_EQ(init(&plan, 11, kBadFlag, kHint, other.block(), nullptr), qelStatusBadScaleFlag);
  EXPECT_EQ(call(data, other.plan(), fft.work()), qelStatusWrongRecord);
  EXPECT_EQ(plan, nullptr);
  EXPECT_TRUE(data.untouched());
}

template <class Plan, class Rival>
void expectChecks(int highest, Call<Plan> call) {
  // Taking the type of a pointer works even where the plan type is only declared.
  SCOPED_TRACE(typeid(Plan*).name());
  expectSizeChecks<Plan>(highest);
  expectInitChecks<Plan>(highest, call);

  // Order 7 is the lowest of the listed orders at which the real plans ask for a work buffer, and
  // the check for a null one below depends on that.
  const Planned<Plan> fft(7);
  const Planned<Rival> rival(7);
  const Guarded<Qel64fc> data(128);
  EXPECT_EQ(call(data, nullptr, fft.work()), qelStatusNullPointer);
  // Both plans have the same order, so only the kind of record differs, and it is reported before
  // the null data and work.
  EXPECT_EQ(call(nullptr, reinterpret_cast<const Plan*>(rival.plan()), nullptr),
            qelStatusWrongRecord);
  EXPECT_EQ(call(nullptr, fft.plan(), fft.work()), qelStatusNullPointer);
  EXPECT_EQ(call(data, fft.plan(), nullptr), qelStatusNullPointer);
  EXPECT_TRUE(data.untouched());
}

TEST(FftArguments, AreCheckedInTheirOrder) {
  using C32fc = QelsFFTPlan_C_32fc;
  using C64fc = QelsFFTPlan_C_64fc;
  using C32f = QelsFFTPlan_C_32f;
  using C64f = QelsFFTPlan_C_64f;
  using R32f = QelsFFTPlan_R_32f;
  using R64f = QelsFFTPlan_R_64f;
  // The number is the highest order the plan accepts, the same as in the last row of its size
  // table. The rival is a close relative that differs in layout, precision or kind of transform.
  expectChecks<C32fc, C32f>(28, onOneArray<C32fc, Qel32fc, qelsFFTFwd_CToC_32fc_I>);
  expectChecks<C64fc, C32fc>(27, onOneArray<C64fc, Qel64fc, qelsFFTInv_CToC_64fc_I>);
  expectChecks<C32f, C32fc>(28, onTwoArrays<C32f, Qel32f, qelsFFTInv_CToC_32f_I>);
  expectChecks<C64f, C64fc>(27, onTwoArrays<C64f, Qel64f, qelsFFTFwd_CToC_64f_I>);
  expectChecks<R32f, C32f>(29, onOneArray<R32f, Qel32f, qelsFFTFwd_RToCCS_32f_I>);
  expectChecks<R64f, R32f>(28, onOneArray<R64f, Qel64f, qelsFFTInv_PackToR_64f_I>);
}

}  // namespace
}  // namespace qels::test
