// The component server the COM tests load, register and unregister.
#include "platform/com/com.h"
#include "tests/platform/com/test_interfaces.h"

namespace {

using plat::HRESULT;

// The value interface over one int, which starts at kInitial.
template <int kInitial>
class ValueCell : public ITestValue {
 public:
  // A null out pointer gets E_POINTER and leaves the stored value alone; otherwise the current
  // value is copied out.
  HRESULT GetValue(int* value) override {
    if (!value) return plat::E_POINTER;
    *value = value_;
    return plat::S_OK;
  }
  HRESULT SetValue(int value) override {
    value_ = value;
    return plat::S_OK;
  }

 private:
  // Each object keeps its own int, so CTwoFaces objects start at 0 and CValue objects at 42.
  int value_ = kInitial;
};

// Inherits ITestAdder directly and ITestValue through ValueCell<0>, and Interfaces names both.
class CTwoFaces : public ITestAdder, public ValueCell<0> {
 public:
  using Interfaces = plat::InterfaceList<ITestAdder, ITestValue>;

  HRESULT Add(int a, int b, int* sum) override {
    if (!sum) return plat::E_POINTER;
    *sum = a + b;
    return plat::S_OK;
  }
};

class CValue : public ValueCell<42> {
 public:
  using Interfaces = plat::InterfaceList<ITestValue>;
};

class CSolitaryValue : public CValue {
 public:
  // Same value and interface list as CValue, but not aggregatable; the table below registers it
  // under its own class id.
  static constexpr bool kAggregatable = false;
};

class CNested : public ITestAdder {
 public:
  using Interfaces = plat::InterfaceList<ITestAdder>;

  // Creates a CTwoFaces by class id through CoCreateInstance and returns that call's result; Add
  // dereferences inner_, so Add needs this creation to have succeeded.
  HRESULT FinalConstruct() {
    return plat::CoCreateInstance(CLSID_TestTwoFaces, nullptr, plat::CLSCTX_INPROC_SERVER,
                                  IID_PPV_ARGS(&inner_));
  }
  HRESULT Add(int a, int b, int* sum) override { return inner_->Add(a, b, sum); }

 private:
  plat::ComPtr<ITestAdder> inner_;
};

// Only the TwoFaces and Nested entries give a threading model, and only TwoFaces gives a prog id.
const plat::ClassEntry kClasses[] = {
    {CLSID_TestTwoFaces, "Test TwoFaces", &plat::CreateComObject<CTwoFaces>, "Both", kTwoFacesProgId},
    {CLSID_TestAggregatable, "Test Aggregatable", &plat::CreateComObject<CValue>},
    {CLSID_TestSolitary, "Test Solitary", &plat::CreateComObject<CSolitaryValue>},
    {CLSID_TestNested, "Test Nested", &plat::CreateComObject<CNested>, "Apartment"},
};

}  // namespace

PLAT_COM_SERVER(kClasses);
