#pragma once

#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace platform {

// The cells a table or collection view keeps for reuse, by reuse identifier,
// and the factories that make a new cell when none is kept. Cell needs
// reuseIdentifier() and prepareForReuse().
template <typename Cell>
class ReusePool {
  public:
    using Factory = std::function<std::shared_ptr<Cell>(const QString& identifier)>;

    void registerFactory(const QString& identifier, Factory factory) {
        factories_[identifier] = std::move(factory);
    }

    // The last cell kept for the identifier (prepared for reuse), or a new one
    // from its factory, or null.
    std::shared_ptr<Cell> dequeue(const QString& identifier) {
        auto it = kept_.find(identifier);
        if (it != kept_.end() && !it->second.empty()) {
            auto cell = std::move(it->second.back());
            it->second.pop_back();
            cell->prepareForReuse();
            return cell;
        }
        auto factory = factories_.find(identifier);
        if (factory != factories_.end() && factory->second) {
            return factory->second(identifier);
        }
        return nullptr;
    }

    // A cell of type T for the identifier: a kept one of that type, else one
    // from the registered factory when it makes a T, else a new T made with
    // the identifier (T(identifier), or T(T::Style::Default, identifier)).
    // Never null.
    template <typename T>
    std::shared_ptr<T> dequeueAs(const QString& identifier) {
        if (auto cell = std::dynamic_pointer_cast<T>(dequeue(identifier))) {
            return cell;
        }
        if constexpr (std::is_constructible_v<T, const QString&>) {
            return std::make_shared<T>(identifier);
        } else {
            return std::make_shared<T>(T::Style::Default, identifier);
        }
    }

    // Keeps the cell under its identifier; a cell without one is not kept.
    void enqueue(const std::shared_ptr<Cell>& cell) {
        if (!cell->reuseIdentifier().isEmpty()) {
            kept_[cell->reuseIdentifier()].push_back(cell);
        }
    }

    int count(const QString& identifier) const {
        auto it = kept_.find(identifier);
        return it == kept_.end() ? 0 : int(it->second.size());
    }

  private:
    std::map<QString, std::vector<std::shared_ptr<Cell>>> kept_;
    std::map<QString, Factory> factories_;
};

}  // namespace platform
