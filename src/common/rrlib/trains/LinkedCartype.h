// The collection and type a car's link names, found in the collection
// manager's list by the collection file the link recorded. The train and car
// queries and the load pictures ask through here until cars resolve their
// types themselves.
#pragma once

class Car;
class CarCollectionEx;
class CartypeEx;

// Null when the car is not linked, there is no manager or none of its
// collections has the car's collection file (ignoring case).
CarCollectionEx* FindLinkedCollection(const Car& car);
// The linked type of that collection; null when the collection or the
// type index is missing.
CartypeEx* FindLinkedCartype(const Car& car);
