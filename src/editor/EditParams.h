#pragma once
// The parameter panel right of the editor's view: one widget per parameter
// of the thing a mode has selected, stacked bottom-aligned, editing the
// thing's own list in place. Plus a single-parameter entry (a text field, a
// combo box or a jump into a picker) that only tests open.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/ObjParameters.h"
#include "platform/Display.h"

namespace pf {
class ComboBox;
class MovieClip;
class TextField;
}  // namespace pf

class EditParam_ListBox;
class EdLine;
class EdObj;

// One widget: a library clip showing one parameter.
class EditParam_EditItem_Base {
 public:
  virtual ~EditParam_EditItem_Base() = default;
  ObjParameter* op = nullptr;
  pf::Sprite* parent = nullptr;
  std::shared_ptr<pf::MovieClip> mc;

  void SetPos(double x, double y);
  void MovePos(double dx, double dy);
  virtual void Setup(ObjParameter& param, pf::Sprite* parent = nullptr);
  void PostSetup();
  virtual void CancelParameter() {}
  bool ValidateParameter() { return true; }
  // The value becomes the input field's text; then the changed callback.
  virtual void CopyValueToParameter();

  pf::TextField* Field(const char* name) const;
  pf::DisplayObject* Child(const char* name) const;

 protected:
  // Sets the clip up: the name shown, the value in the input field.
  bool MakeClip(const char* className, ObjParameter& param, pf::Sprite* parent, bool editable);
  // Typing into the input field; a focus loss commits when commitOnBlur.
  void WireTyping(bool commitOnBlur);
};

class EditParam_EditItem_Text : public EditParam_EditItem_Base {
 public:
  void Setup(ObjParameter& param, pf::Sprite* parent = nullptr) override;
};

class EditParam_EditItem_Number : public EditParam_EditItem_Base {
 public:
  void Setup(ObjParameter& param, pf::Sprite* parent = nullptr) override;
  // Text that reads as no number puts the value back in the field.
  void CopyValueToParameter() override;
  void Step(double amount);
};

class EditParam_EditItem_List : public EditParam_EditItem_Base {
 public:
  std::shared_ptr<pf::Sprite> popup;
  std::vector<std::shared_ptr<pf::MovieClip>> popupList;
  void Setup(ObjParameter& param, pf::Sprite* parent = nullptr) override;
  void InitListPopup();
  void ClosePopup();

 protected:
  virtual void PlaceRows();
  virtual void DecorateRow(pf::MovieClip&, const std::string&) {}
};

class EditParam_EditItem_MaterialList : public EditParam_EditItem_List {
 protected:
  void DecorateRow(pf::MovieClip& row, const std::string& value) override;
};

class EditParam_EditItem_BillboardList : public EditParam_EditItem_List {
 protected:
  void PlaceRows() override;
  void DecorateRow(pf::MovieClip& row, const std::string& value) override;
};

class EditParam_EditItem_LinePicker : public EditParam_EditItem_Base {
 public:
  void Setup(ObjParameter& param, pf::Sprite* parent = nullptr) override;
  void PickReturn(const std::string& id);
  std::shared_ptr<pf::Sprite> pointer;
};

class EditParam_EditItem_Bool : public EditParam_EditItem_Base {
 public:
  void Setup(ObjParameter& param, pf::Sprite* parent = nullptr) override;
  void ShowHighlights();
};

class EditParam_EditItem_EditorLayer : public EditParam_EditItem_Base {
 public:
  void Setup(ObjParameter& param, pf::Sprite* parent = nullptr) override;
  void ShowHighlights();
};

class EditParam_ListBox : public pf::Sprite {
 public:
  EditParam_ListBox();
  ObjParameters* objParameters = nullptr;
  std::vector<std::unique_ptr<EditParam_EditItem_Base>> items;
  std::function<void()> closed_function;
  void SetParameters(ObjParameters& list);
};

struct EditParams {
  static inline ObjParameters* objParameters = nullptr;
  // Keeps the list's owner alive while the panel shows it.
  static inline std::shared_ptr<const void> owner;
  static inline std::function<void()> parameterChangedCallback;
  static inline std::shared_ptr<EditParam_ListBox> listBoxContainer;
  static inline std::int32_t currentParamIndex = 0;
  static inline std::shared_ptr<pf::Sprite> entryMC;
  static inline std::shared_ptr<pf::TextField> tf;
  static inline std::shared_ptr<pf::ComboBox> comboBox;
  static inline std::function<void(const std::string&)> AddTextEntry_Callback;

  static void AddParameterListBox(ObjParameters* list, std::function<void()> changed = nullptr,
                                  std::shared_ptr<const void> listOwner = nullptr);
  static void AddParameterListBoxOrClear(ObjParameters* list,
                                         std::shared_ptr<const void> listOwner = nullptr);
  static void ClearParameterListBox();
  static void DoChangedCallback();
  static void ListBoxClosed();
  static void OpenCurrentParameterEdit();
  // What the line and object pickers hand back to a link parameter: its
  // value becomes the picked one's id (made when it has none), or empty.
  static void PickLineReturnFunction(ObjParameters* list, std::size_t index, EdLine* line);
  static void PickObjectReturnFunction(ObjParameters* list, std::size_t index, EdObj* object);
  // Closes the entry's combo box or field and its cover.
  static void CloseEntry();
  // Drops what closed inside its own handlers (called once a frame).
  static void DropRetired();
  static void Reset();
};
